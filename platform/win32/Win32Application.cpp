// The application object's side on Windows: common controls and the message
// loop with the dialog keys. COM, for the shell and screen readers, starts
// only when one of them first needs it.

#include "Win32Window.h"

#include <commctrl.h>

namespace platform::win32 {

namespace {

// Tab, the arrow keys, Alt+letter: the dialog manager handles them for the
// top-level window the message is for.
bool Dispatch(MSG& msg) {
    if (msg.hwnd != nullptr) {
        HWND top = GetAncestor(msg.hwnd, GA_ROOT);
        if (top != nullptr && IsDialogMessageW(top, &msg)) {
            return true;
        }
    }
    TranslateMessage(&msg);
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
