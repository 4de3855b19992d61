// The form: a top-level window whose client area holds the controls.

#include "Win32Window.h"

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
    HDC dc = GetDC(nullptr);
    const int dpi = GetDeviceCaps(dc, LOGPIXELSY);
    ReleaseDC(nullptr, dc);
    return dpi > 0 ? dpi : 96;
}

// The outer size of a window with this client size, frame and density.
SIZE FrameSize(int clientWidth, int clientHeight, DWORD style, DWORD exStyle, int dpi) {
    RECT frame{0, 0, clientWidth, clientHeight};
    using AdjustForDpiFn = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);
    static const auto adjustForDpi = reinterpret_cast<AdjustForDpiFn>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleW(L"user32.dll"), "AdjustWindowRectExForDpi")));
    if (adjustForDpi != nullptr) {
        adjustForDpi(&frame, style, FALSE, exStyle, static_cast<UINT>(dpi));
    } else {
        AdjustWindowRectEx(&frame, style, FALSE, exStyle);
    }
    return {frame.right - frame.left, frame.bottom - frame.top};
}

// Fonts and bounds again, for every control, after the scaling changed.
void Reapply(const TWinControl& parent) {
    for (TControl* control : parent.Controls()) {
        control->Peer().SetFont(control->Font().Data());
        control->Peer().SetBounds(control->BoundsRect());
        if (auto* windowed = dynamic_cast<TWinControl*>(control)) {
            Reapply(*windowed);
        }
    }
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
        cls.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
        cls.lpszClassName = kFormClass;
        return RegisterClassExW(&cls) != 0;
    }();
    (void)registered;
}

class FormPeer final : public FormWindow {
public:
    explicit FormPeer(TForm& form) : form_(form) {
        RegisterFormClass();
        hwnd_ = CreateWindowExW(0, kFormClass, L"", style_, CW_USEDEFAULT, CW_USEDEFAULT, 0, 0,
                                nullptr, nullptr, GetModuleHandleW(nullptr), this);
        scaling_.Dpi = DpiOf(hwnd_);
    }

    ~FormPeer() override {
        if (hwnd_ != nullptr) {
            DestroyWindow(hwnd_);
        }
        SetBrush(nullptr);
    }

    const Scaling& Scale() const override { return scaling_; }
    TColor Color() const override { return color_; }
    HBRUSH Background() const override { return brush_; }

    void* Handle() const override { return hwnd_; }

    void SetBounds(const TRect& bounds) override {
        bounds_ = bounds;
        Resize();
        if (!shown_) {
            SetWindowPos(hwnd_, nullptr, bounds.Left, bounds.Top, 0, 0,
                         SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
    }

    void SetCaption(const String& caption) override {
        SetWindowTextW(hwnd_, Widen(caption).c_str());
    }

    void SetFont(const TFontData& font) override {
        font_ = font;
        Rescale(scaling_.Dpi);
    }

    void SetFocus() override { SetForegroundWindow(hwnd_); }
    bool Focused() const override { return GetActiveWindow() == hwnd_; }

    void SetStyle(TBorderStyle border, TBorderIcons icons, TColor color) override {
        DWORD style = 0;
        DWORD exStyle = 0;
        switch (border) {
        case bsNone:
            style = WS_POPUP;
            break;
        case bsSingle:
            style = WS_OVERLAPPED | WS_CAPTION;
            break;
        case bsSizeable:
            style = WS_OVERLAPPED | WS_CAPTION | WS_THICKFRAME;
            break;
        case bsDialog:
            style = WS_POPUP | WS_CAPTION;
            exStyle = WS_EX_DLGMODALFRAME;
            break;
        }
        if (border != bsNone && icons.Contains(biSystemMenu)) {
            style |= WS_SYSMENU;
            if (border != bsDialog && icons.Contains(biMinimize)) {
                style |= WS_MINIMIZEBOX;
            }
            if (border != bsDialog && icons.Contains(biMaximize)) {
                style |= WS_MAXIMIZEBOX;
            }
        }
        style_ = style | WS_CLIPSIBLINGS;
        exStyle_ = exStyle;
        SetWindowLongPtrW(hwnd_, GWL_STYLE, static_cast<LONG_PTR>(style_));
        SetWindowLongPtrW(hwnd_, GWL_EXSTYLE, static_cast<LONG_PTR>(exStyle_));
        color_ = color;
        SetBrush(BrushOf(color));
        Resize();
        SetWindowPos(hwnd_, nullptr, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    }

    // The dialog keys follow the windows' z-order: put it in tab order.
    void SetTabOrder(const std::vector<TWinControl*>& order) override {
        HWND after = HWND_TOP;
        for (TWinControl* control : order) {
            auto* hwnd = static_cast<HWND>(control->Peer().Handle());
            SetWindowPos(hwnd, after, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
            after = hwnd;
        }
        first_ = order.empty() ? nullptr : order.front();
    }

    void Show(TPosition position) override {
        if (!shown_ && position != poDesigned) {
            Center(position);
        }
        ShowWindow(hwnd_, SW_SHOW);
        UpdateWindow(hwnd_);
        if (!shown_ && first_ != nullptr) {
            first_->SetFocus();
        }
        shown_ = true;
    }

    void Close() override { SendMessageW(hwnd_, WM_CLOSE, 0, 0); }

    TWindowState WindowState() const override {
        if (IsIconic(hwnd_)) {
            return wsMinimized;
        }
        return IsZoomed(hwnd_) ? wsMaximized : wsNormal;
    }

    void SetWindowState(TWindowState state) override {
        static constexpr int commands[] = {SW_RESTORE, SW_MINIMIZE, SW_MAXIMIZE};
        ShowWindow(hwnd_, commands[state]);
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
            FillRect(reinterpret_cast<HDC>(wParam), &area, brush_);
            return TRUE;
        }
        case WM_ACTIVATE:
            // Focus comes back to the control that had it, as in a dialog.
            if (LOWORD(wParam) == WA_INACTIVE) {
                HWND focus = GetFocus();
                focus_ = focus != nullptr && IsChild(hwnd_, focus) ? focus : nullptr;
                return 0;
            }
            if (focus_ != nullptr && IsWindow(focus_) && !IsIconic(hwnd_)) {
                ::SetFocus(focus_);
                return 0;
            }
            break;
        case WM_DPICHANGED: {
            const auto* suggested = reinterpret_cast<const RECT*>(lParam);
            Rescale(HIWORD(wParam));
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
    void Rescale(int dpi) {
        Scaling scaling;
        scaling.Dpi = dpi;
        HFONT font = MakeFont(font_, scaling);
        scaling.TextHeight = TextHeightOf(font);
        DeleteObject(font);
        if (scaling == scaling_ && measured_) {
            return;
        }
        scaling_ = scaling;
        measured_ = true;
        Resize();
        Reapply(form_);
    }

    void Resize() {
        const SIZE size = FrameSize(scaling_.Size(bounds_.Width), scaling_.Size(bounds_.Height),
                                    style_, exStyle_, scaling_.Dpi);
        SetWindowPos(hwnd_, nullptr, 0, 0, size.cx, size.cy,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }

    // Centred on the whole desktop, or on the work area of the main screen.
    void Center(TPosition position) {
        RECT area{};
        if (position == poDesktopCenter) {
            area.left = GetSystemMetrics(SM_XVIRTUALSCREEN);
            area.top = GetSystemMetrics(SM_YVIRTUALSCREEN);
            area.right = area.left + GetSystemMetrics(SM_CXVIRTUALSCREEN);
            area.bottom = area.top + GetSystemMetrics(SM_CYVIRTUALSCREEN);
        } else {
            SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
        }
        RECT frame{};
        GetWindowRect(hwnd_, &frame);
        const int width = frame.right - frame.left;
        const int height = frame.bottom - frame.top;
        SetWindowPos(hwnd_, nullptr, area.left + (area.right - area.left - width) / 2,
                     area.top + (area.bottom - area.top - height) / 2, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }

    void SetBrush(HBRUSH brush) {
        if (brush_ != nullptr && !IsSystemColor(color_)) {
            DeleteObject(brush_);
        }
        brush_ = brush;
    }

    TForm& form_;
    HWND hwnd_ = nullptr;
    DWORD style_ = WS_OVERLAPPEDWINDOW | WS_CLIPSIBLINGS;
    DWORD exStyle_ = 0;
    TRect bounds_;
    TFontData font_;
    Scaling scaling_;
    bool measured_ = false;
    TColor color_ = clBtnFace;
    HBRUSH brush_ = GetSysColorBrush(COLOR_BTNFACE);
    TWinControl* first_ = nullptr;
    HWND focus_ = nullptr;
    bool shown_ = false;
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

std::unique_ptr<FormPeer> CreateFormPeer(TForm& form) {
    return std::make_unique<win32::FormPeer>(form);
}

} // namespace platform::backend
