// The form: a top-level window whose client area holds the controls.

#include "Win32Window.h"

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

// Windows 8's event for a changed live region. The program also runs on
// Windows 7, whose headers we build with: there nothing listens for it.
#ifndef EVENT_OBJECT_LIVEREGIONCHANGED
#define EVENT_OBJECT_LIVEREGIONCHANGED 0x8019
#endif

namespace platform::win32 {

namespace {

constexpr wchar_t kFormClass[] = L"PlatformForm";

// The screen density the window is shown at. Windows 10 knows it per window;
// older systems know one for the whole desktop.
int DpiOf(HWND hwnd) {
    using GetDpiForWindowFn = UINT(WINAPI*)(HWND);
    static const auto getDpiForWindow = reinterpret_cast<GetDpiForWindowFn>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
    if (getDpiForWindow != nullptr && hwnd != nullptr) {
        if (const UINT dpi = getDpiForWindow(hwnd); dpi != 0) {
            return static_cast<int>(dpi);
        }
    }
    const WindowDC screen(nullptr);
    const int dpi = GetDeviceCaps(screen.Get(), LOGPIXELSY);
    return dpi > 0 ? dpi : 96;
}

// The outer rectangle of a window whose client area, of this size, is at
// 0,0, for this frame and density: the frame's left and top are negative.
RECT OuterRect(int clientWidth, int clientHeight, DWORD style, DWORD exStyle, int dpi) {
    RECT frame{0, 0, clientWidth, clientHeight};
    using AdjustForDpiFn = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);
    static const auto adjustForDpi = reinterpret_cast<AdjustForDpiFn>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleW(L"user32.dll"), "AdjustWindowRectExForDpi")));
    if (adjustForDpi != nullptr) {
        adjustForDpi(&frame, style, FALSE, exStyle, static_cast<UINT>(dpi));
    } else {
        AdjustWindowRectEx(&frame, style, FALSE, exStyle);
    }
    return frame;
}

SIZE FrameSize(int clientWidth, int clientHeight, DWORD style, DWORD exStyle, int dpi) {
    const RECT outer = OuterRect(clientWidth, clientHeight, style, exStyle, dpi);
    return {outer.right - outer.left, outer.bottom - outer.top};
}

LRESULT CALLBACK FormProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

void RegisterFormClass() {
    static const bool registered = [] {
        HINSTANCE instance = GetModuleHandleW(nullptr);
        WNDCLASSEXW cls{};
        cls.cbSize = sizeof cls;
        cls.lpfnWndProc = FormProc;
        cls.hInstance = instance;
        // The program's icon is resource 1; without one, the system's.
        cls.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(1));
        if (cls.hIcon == nullptr) {
            cls.hIcon = LoadIconW(nullptr, IDI_APPLICATION);
        }
        cls.hIconSm = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(1), IMAGE_ICON,
                                                    GetSystemMetrics(SM_CXSMICON),
                                                    GetSystemMetrics(SM_CYSMICON), 0));
        cls.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        // No class brush: the window paints its background in the form's colour.
        cls.hbrBackground = nullptr;
        cls.lpszClassName = kFormClass;
        return RegisterClassExW(&cls) != 0;
    }();
    (void)registered;
}

// The window follows the screen's density through its form: on a change the
// form asks again for the density and the text height and hands every
// control its new rectangles and fonts.
//
// Like its controls' windows, the form's window is made as it is first
// shown (or earlier, should anything ask for it), with the caption, frame,
// place and size it was last given: each change to a top-level window that
// exists is several round trips to the window system under Wine, and the
// form is given its frame, size and place more than once as it settles.
// Until then the density is the system's, which is the primary screen's.
class FormPeer final : public FormWindow {
public:
    explicit FormPeer(TForm& form) : form_(form), dpi_(DpiOf(nullptr)) { RegisterFormClass(); }

    ~FormPeer() override {
        if (hwnd_ != nullptr) {
            DestroyWindow(hwnd_);
        }
    }

    // The window, made now if it is not yet. Once it is gone, it stays gone.
    HWND Window() {
        if (!made_) {
            Create();
        }
        return hwnd_;
    }

    TColor Color() const override { return color_; }
    HBRUSH Background() const override { return background_.Get(); }

    void* Handle() const override { return const_cast<FormPeer*>(this)->Window(); }

    void SetBounds(const TRect& bounds) override {
        bounds_ = bounds;
        if (!shown_) {
            place_ = {bounds.Left, bounds.Top};
        }
        if (hwnd_ != nullptr) {
            Resize();
            if (!shown_) {
                SetWindowPos(hwnd_, nullptr, place_.x, place_.y, 0, 0,
                             SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            }
        }
    }

    void SetCaption(const String& caption) override {
        caption_ = Widen(caption);
        if (hwnd_ != nullptr) {
            SetWindowTextW(hwnd_, caption_.c_str());
        }
    }

    // The form's own client area shows no text: each control has its font.
    void SetFont(const TFontData&) override {}

    void SetFocus() override {
        if (hwnd_ != nullptr) {
            SetForegroundWindow(hwnd_);
        }
    }
    bool Focused() const override { return hwnd_ != nullptr && GetActiveWindow() == hwnd_; }

    void SetStyle(const TWindowFrame& frame, TColor color) override {
        DWORD style = WS_POPUP;
        DWORD exStyle = 0;
        if (frame.Titled) {
            style = frame.DialogFrame ? WS_POPUP | WS_CAPTION : WS_OVERLAPPED | WS_CAPTION;
        }
        if (frame.DialogFrame) {
            exStyle |= WS_EX_DLGMODALFRAME;
        }
        if (frame.Resizable) {
            style |= WS_THICKFRAME;
        }
        if (frame.SystemMenu) {
            style |= WS_SYSMENU;
        }
        if (frame.MinimizeBox) {
            style |= WS_MINIMIZEBOX;
        }
        if (frame.MaximizeBox) {
            style |= WS_MAXIMIZEBOX;
        }
        style_ = style | WS_CLIPSIBLINGS;
        exStyle_ = exStyle;
        color_ = color;
        background_ = ColorBrush(color);
        if (hwnd_ == nullptr) {
            return;
        }
        SetWindowLongPtrW(hwnd_, GWL_STYLE, static_cast<LONG_PTR>(style_));
        SetWindowLongPtrW(hwnd_, GWL_EXSTYLE, static_cast<LONG_PTR>(exStyle_));
        Resize();
        SetWindowPos(hwnd_, nullptr, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    }

    // Screen readers walk each window's children in their z-order, as the
    // dialog manager's keys would: every control goes right after the one
    // before it in the keyboard order that shares its parent, the first of
    // each at the top, and a control named by a label has that label right
    // before it, where the system looks for its name. (Tab itself is the
    // form's: TForm::SelectNext.) Before the controls have their windows,
    // the order waits for them.
    void SetTabOrder(const std::vector<backend::ControlPeer*>& order) override {
        if (!childrenMade_) {
            tabOrder_ = order;
            return;
        }
        std::vector<std::pair<HWND, HWND>> lastOfParent;
        const auto placeNext = [&lastOfParent](HWND hwnd) {
            const HWND parent = GetParent(hwnd);
            auto last = std::find_if(lastOfParent.begin(), lastOfParent.end(),
                                     [parent](const auto& entry) { return entry.first == parent; });
            if (last == lastOfParent.end()) {
                last = lastOfParent.insert(last, {parent, HWND_TOP});
            }
            // Made in that order, the windows mostly are in it already.
            const HWND above = GetWindow(hwnd, GW_HWNDPREV);
            if (above != (last->second == HWND_TOP ? nullptr : last->second)) {
                SetWindowPos(hwnd, last->second, 0, 0, 0, 0,
                             SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
            }
            last->second = hwnd;
        };
        for (const backend::ControlPeer* peer : order) {
            const auto* window = dynamic_cast<const ChildWindow*>(peer);
            if (const HWND label = window != nullptr ? window->LabelWindow() : nullptr) {
                placeNext(label);
            }
            placeNext(static_cast<HWND>(peer->Handle()));
        }
    }

    bool Register(ChildWindow& child) override {
        children_.push_back(&child);
        return childrenMade_;
    }
    void Unregister(ChildWindow& child) override {
        std::erase(children_, &child);
        std::erase_if(tabOrder_, [&child](const backend::ControlPeer* peer) {
            return dynamic_cast<const ChildWindow*>(peer) == &child;
        });
        if (status_ == &child) {
            status_ = nullptr;
        }
    }

    // A desktop window keeps the focus: Tab goes round its controls.
    bool TabCycleOpen() const override { return false; }

    // The screen the window is on; before it is made, the one it will be
    // made on.
    TRect WorkArea() const override {
        MONITORINFO info{};
        info.cbSize = sizeof info;
        const HMONITOR monitor = hwnd_ != nullptr
                                     ? MonitorFromWindow(hwnd_, MONITOR_DEFAULTTOPRIMARY)
                                     : MonitorFromPoint(place_, MONITOR_DEFAULTTOPRIMARY);
        if (!GetMonitorInfoW(monitor, &info)) {
            return {};
        }
        const RECT& r = info.rcWork;
        return {r.left, r.top, r.right - r.left, r.bottom - r.top};
    }
    // The window's own frame; before it is made, the system's for its style.
    TMargins FrameMargins() const override {
        if (hwnd_ == nullptr) {
            const RECT frame = OuterRect(0, 0, style_, exStyle_, dpi_);
            return {-frame.left, -frame.top, frame.right, frame.bottom};
        }
        RECT outer{};
        RECT client{};
        GetWindowRect(hwnd_, &outer);
        GetClientRect(hwnd_, &client);
        MapWindowPoints(hwnd_, nullptr, reinterpret_cast<POINT*>(&client), 2);
        return {client.left - outer.left, client.top - outer.top, outer.right - client.right,
                outer.bottom - client.bottom};
    }
    void MoveTo(int left, int top) override {
        const TMargins frame = FrameMargins();
        place_ = {left - frame.Left, top - frame.Top};
        if (hwnd_ != nullptr) {
            SetWindowPos(hwnd_, nullptr, place_.x, place_.y, 0, 0,
                         SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
    }

    void Show() override {
        if (Window() == nullptr) {
            return;
        }
        MakeChildren();
        ShowWindow(hwnd_, SW_SHOW);
        UpdateWindow(hwnd_);
        shown_ = true;
    }

    void Close() override {
        if (HWND hwnd = Window()) {
            SendMessageW(hwnd, WM_CLOSE, 0, 0);
        }
    }

    TWindowState WindowState() const override {
        if (IsIconic(hwnd_)) {
            return wsMinimized;
        }
        return IsZoomed(hwnd_) ? wsMaximized : wsNormal;
    }

    void SetWindowState(TWindowState state) override {
        HWND hwnd = Window();
        if (state == wsMinimized && !IsIconic(hwnd)) {
            Minimizing(); // as the system menu's Minimize does
        }
        static constexpr int commands[] = {SW_RESTORE, SW_MINIMIZE, SW_MAXIMIZE};
        ShowWindow(hwnd, commands[state]);
    }

    int Dpi() const override { return dpi_; }

    int TextHeight(const TFontData& font) const override {
        // Without a device to measure on, the em height is the nearest guess.
        const int height = TextHeightOf(Get(FontFor(font)));
        return height > 0 ? height : std::abs(font.Height);
    }

    void StatusShownIn(const ChildWindow& box) override { status_ = &box; }

    // Said through the box that shows the status: a screen reader told its
    // live region changed reads the box, its caption and its new text, as
    // the announcement has them, wherever the focus is.
    void Announce(const String&) override {
        if (status_ != nullptr && status_->HasWindow()) {
            NotifyWinEvent(EVENT_OBJECT_LIVEREGIONCHANGED, status_->Window(), OBJID_CLIENT,
                           CHILDID_SELF);
        }
    }

    LRESULT Message(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
        LRESULT result = 0;
        if (RouteToChild(message, wParam, lParam, result)) {
            return result;
        }
        switch (message) {
        case WM_ERASEBKGND: {
            RECT area{};
            GetClientRect(hwnd, &area);
            FillRect(reinterpret_cast<HDC>(wParam), &area, background_.Get());
            return TRUE;
        }
        case WM_ACTIVATE:
            // The window loses the user's attention: the form learns where
            // the focus was.
            if (LOWORD(wParam) == WA_INACTIVE) {
                form_.Deactivated();
                return 0;
            }
            // Activated, the window takes the focus itself, the system's
            // way (unless it is minimized), and hears of it below; but not
            // from a control of its own that has it already (given back as
            // the window was restored, or clicked).
            if (HWND focus = GetFocus(); focus != nullptr && IsChild(hwnd_, focus)) {
                return 0;
            }
            break;
        case WM_SETFOCUS:
            // The system has given the window the keyboard back, on the
            // window itself, as it was activated or restored: the form
            // gives the focus to the control that had it; with none, it
            // stays on the window, as Windows leaves it.
            form_.Activated();
            return 0;
        case WM_KEYDOWN:
            // With nothing of its own focused, the window itself has the
            // keyboard: Tab goes into its keyboard order at either end.
            if (wParam == VK_TAB && form_.KeyDown(TKey::Tab, GetKeyState(VK_SHIFT) < 0)) {
                return 0;
            }
            break;
        case WM_SYSCOMMAND:
            if ((wParam & 0xFFF0) == SC_MINIMIZE) {
                Minimizing();
            }
            break;
        case WM_DPICHANGED: {
            // The size follows from the new density; the place is the one
            // the system suggests.
            const auto* suggested = reinterpret_cast<const RECT*>(lParam);
            dpi_ = HIWORD(wParam);
            form_.DensityChanged();
            SetWindowPos(hwnd_, nullptr, suggested->left, suggested->top, 0, 0,
                         SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            return 0;
        }
        case WM_DESTROY:
            if (Application->MainForm() == &form_) {
                PostQuitMessage(0);
            }
            return 0;
        case WM_NCDESTROY:
            SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
            hwnd_ = nullptr;
            break;
        default:
            break;
        }
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }

    void Attach(HWND hwnd) { hwnd_ = hwnd; }

private:
    // The window, made once in its place with its caption, frame and size.
    // Made on a screen of another density than the system's, the form
    // scales to that screen's at once.
    void Create() {
        made_ = true;
        const SIZE size = FrameSize(bounds_.Width, bounds_.Height, style_, exStyle_, dpi_);
        CreateWindowExW(exStyle_, kFormClass, caption_.c_str(), style_, place_.x, place_.y, size.cx,
                        size.cy, nullptr, nullptr, GetModuleHandleW(nullptr), this);
        if (hwnd_ == nullptr) {
            return;
        }
        if (const int dpi = DpiOf(hwnd_); dpi != dpi_) {
            dpi_ = dpi;
            form_.DensityChanged();
        }
    }

    // The children's windows, each made once with all it was told so far,
    // parents first; then their keyboard order.
    void MakeChildren() {
        if (childrenMade_) {
            return;
        }
        childrenMade_ = true;
        for (std::size_t i = 0; i < children_.size(); ++i) {
            children_[i]->Window();
        }
        SetTabOrder(std::exchange(tabOrder_, {}));
    }

    // A window being minimized loses the user's attention, and the form
    // hears of it before the focus leaves its control: Windows takes it away
    // as it minimizes the window (Wine without a window manager only as it
    // restores it), and a window that stays active while minimized, where no
    // window manager activates another, is never told it was deactivated.
    void Minimizing() { form_.Deactivated(); }

    // The bounds are those of the client area, in device pixels; the frame
    // around them is the system's at the window's density.
    void Resize() {
        const SIZE size = FrameSize(bounds_.Width, bounds_.Height, style_, exStyle_, dpi_);
        SetWindowPos(hwnd_, nullptr, 0, 0, size.cx, size.cy,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }

    TForm& form_;
    HWND hwnd_ = nullptr;
    bool made_ = false;
    DWORD style_ = WS_OVERLAPPEDWINDOW | WS_CLIPSIBLINGS;
    DWORD exStyle_ = 0;
    std::wstring caption_;
    TRect bounds_;
    POINT place_{CW_USEDEFAULT, CW_USEDEFAULT}; // of the outer window, until shown
    int dpi_;
    TColor color_ = clBtnFace;
    ColorBrush background_{clBtnFace};
    const ChildWindow* status_ = nullptr; // the read-only box last given a text
    bool shown_ = false;
    std::vector<ChildWindow*> children_; // in the order they were made
    bool childrenMade_ = false;
    std::vector<backend::ControlPeer*> tabOrder_; // waiting for the windows
};

LRESULT CALLBACK FormProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* peer =
            static_cast<FormPeer*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(peer));
        peer->Attach(hwnd);
    }
    if (auto* peer = reinterpret_cast<FormPeer*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA))) {
        return peer->Message(hwnd, message, wParam, lParam);
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

} // namespace

} // namespace platform::win32

namespace platform::backend {

std::unique_ptr<FormPeer> CreatePeer(TForm& form) {
    return std::make_unique<win32::FormPeer>(form);
}

} // namespace platform::backend
