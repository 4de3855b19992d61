// The application object's side on Windows: common controls and the message
// loop with the dialog keys, but for Tab, which the controls report. COM,
// for the shell and screen readers, starts only when one of them first
// needs it.

#include "Win32Window.h"

#include <commctrl.h>

namespace platform::win32 {

namespace {

// Tab moves the focus by the form's keyboard order: the key goes, as it
// came, to the window with the focus, which reports it to its control (and
// makes no character of it). The dialog manager never sees it, since it
// would move the focus by its own order. It still has the other dialog keys
// for the top-level window the message is for: Enter and Escape, which it
// turns into commands the form leaves alone (an edit box would otherwise
// beep at them). Every control of ours that takes the focus wants the
// arrows for itself.
bool Dispatch(MSG& msg) {
    const bool tab = msg.message == WM_KEYDOWN && msg.wParam == VK_TAB;
    if (!tab && msg.hwnd != nullptr) {
        HWND top = GetAncestor(msg.hwnd, GA_ROOT);
        if (top != nullptr && IsDialogMessageW(top, &msg)) {
            return true;
        }
    }
    if (!tab) {
        TranslateMessage(&msg);
    }
    DispatchMessageW(&msg);
    return true;
}

class ApplicationPeer final : public backend::ApplicationPeer {
public:
    ~ApplicationPeer() override { EndCom(); }

    void Initialize() override {
        INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES};
        InitCommonControlsEx(&controls);
    }

    // Windows does not end the process from inside GetMessage: a lost
    // session ends the loop with WM_QUIT or WM_ENDSESSION like any other end.
    void Run(std::function<void(backend::LoopEnd)> ended) override {
        MSG msg{};
        while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
            Dispatch(msg);
        }
        ended(backend::LoopEnd::Closed);
    }

    void ProcessMessages() override {
        MSG msg{};
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                // Leave it for the message loop, which ends on it.
                PostQuitMessage(static_cast<int>(msg.wParam));
                return;
            }
            Dispatch(msg);
        }
    }
};

} // namespace

} // namespace platform::win32

namespace platform::backend {

std::unique_ptr<ApplicationPeer> CreateApplicationPeer() {
    return std::make_unique<win32::ApplicationPeer>();
}

} // namespace platform::backend
