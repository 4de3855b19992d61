#include "Win32Window.h"

#include <commctrl.h>

namespace platform::win32 {

std::wstring Widen(std::string_view utf8) {
    if (utf8.empty()) {
        return {};
    }
    const int size = static_cast<int>(utf8.size());
    const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
    std::wstring text(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, text.data(), length);
    return text;
}

String Narrow(std::wstring_view utf16) {
    if (utf16.empty()) {
        return {};
    }
    const int size = static_cast<int>(utf16.size());
    const int length =
        WideCharToMultiByte(CP_UTF8, 0, utf16.data(), size, nullptr, 0, nullptr, nullptr);
    String text(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, utf16.data(), size, text.data(), length, nullptr, nullptr);
    return text;
}

HFONT MakeFont(const TFontData& font, const Scaling& scaling) {
    LOGFONTW log{};
    log.lfHeight = scaling.FontHeight(font.Height);
    log.lfWeight = font.Style.Contains(fsBold) ? FW_BOLD : FW_NORMAL;
    log.lfItalic = font.Style.Contains(fsItalic);
    log.lfUnderline = font.Style.Contains(fsUnderline);
    log.lfStrikeOut = font.Style.Contains(fsStrikeOut);
    log.lfCharSet = static_cast<BYTE>(font.Charset);
    log.lfOutPrecision = OUT_DEFAULT_PRECIS;
    log.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    log.lfQuality = DEFAULT_QUALITY;
    log.lfPitchAndFamily = DEFAULT_PITCH | FF_DONTCARE;
    const std::wstring face = Widen(font.Name);
    lstrcpynW(log.lfFaceName, face.c_str(), LF_FACESIZE);
    return CreateFontIndirectW(&log);
}

int TextHeightOf(HFONT font) {
    HDC dc = GetDC(nullptr);
    HGDIOBJ previous = SelectObject(dc, font);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, previous);
    ReleaseDC(nullptr, dc);
    return metrics.tmHeight > 0 ? metrics.tmHeight : 13;
}

COLORREF ToColorRef(TColor color) {
    return IsSystemColor(color) ? GetSysColor(static_cast<int>(color & 0xFF))
                                : RGB(RedOf(color), GreenOf(color), BlueOf(color));
}

HBRUSH BrushOf(TColor color) {
    // System brushes belong to the system; a plain colour gets its own brush.
    return IsSystemColor(color) ? GetSysColorBrush(static_cast<int>(color & 0xFF))
                                : CreateSolidBrush(ToColorRef(color));
}

FormWindow& FormOf(const TControl& control) {
    const TControl* top = &control;
    while (top->Parent() != nullptr) {
        top = top->Parent();
    }
    return static_cast<FormWindow&>(top->Peer());
}

ChildPeer::ChildPeer(TControl& control) : control_(control) {}

ChildPeer::~ChildPeer() {
    if (hwnd_ != nullptr) {
        DestroyWindow(hwnd_);
    }
    if (font_ != nullptr) {
        DeleteObject(font_);
    }
}

void ChildPeer::Create(const wchar_t* windowClass, DWORD style, DWORD exStyle) {
    auto* parent = static_cast<HWND>(backend::ParentPeer(control_)->Handle());
    static UINT_PTR nextId = 100;
    hwnd_ = CreateWindowExW(exStyle, windowClass, L"", WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0,
                            parent, reinterpret_cast<HMENU>(nextId++), GetModuleHandleW(nullptr),
                            nullptr);
    Adopt(hwnd_);
    SetWindowSubclass(hwnd_, SubclassProc, 0, reinterpret_cast<DWORD_PTR>(this));
}

void ChildPeer::Adopt(HWND hwnd) {
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

ChildPeer* ChildPeer::FromWindow(HWND hwnd) {
    return reinterpret_cast<ChildPeer*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
}

const Scaling& ChildPeer::Scale() const {
    return FormOf(control_).Scale();
}

void ChildPeer::SetBounds(const TRect& b) {
    const Scaling& s = Scale();
    SetWindowPos(hwnd_, nullptr, s.Size(b.Left), s.Size(b.Top), s.Size(b.Width), s.Size(b.Height),
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

void ChildPeer::SetCaption(const String& caption) {
    SetWindowTextW(hwnd_, Widen(caption).c_str());
}

void ChildPeer::SetFont(const TFontData& font) {
    HFONT previous = font_;
    font_ = MakeFont(font, Scale());
    SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(font_), TRUE);
    if (previous != nullptr) {
        DeleteObject(previous);
    }
    InvalidateRect(hwnd_, nullptr, TRUE);
}

void ChildPeer::SetFocus() {
    ::SetFocus(hwnd_);
}

bool ChildPeer::Focused() const {
    return GetFocus() == hwnd_;
}

void ChildPeer::Command(HWND, WORD) {}

HBRUSH ChildPeer::ChildColors(HWND, HDC dc) {
    // Captions, frames and radio buttons stand on the form's background.
    const FormWindow& form = FormOf(control_);
    SetBkColor(dc, ToColorRef(form.Color()));
    return form.Background();
}

bool ChildPeer::Message(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    return RouteToChild(message, wParam, lParam, result);
}

LRESULT CALLBACK ChildPeer::SubclassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                                         UINT_PTR id, DWORD_PTR data) {
    auto* peer = reinterpret_cast<ChildPeer*>(data);
    if (message == WM_NCDESTROY) {
        // The window goes with its parent; the peer must not destroy it again.
        RemoveWindowSubclass(hwnd, SubclassProc, id);
        peer->hwnd_ = nullptr;
        return DefSubclassProc(hwnd, message, wParam, lParam);
    }
    LRESULT result = 0;
    if (peer->Message(message, wParam, lParam, result)) {
        return result;
    }
    return DefSubclassProc(hwnd, message, wParam, lParam);
}

bool RouteToChild(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    auto* child = reinterpret_cast<HWND>(lParam);
    switch (message) {
    case WM_COMMAND:
        if (ChildPeer* peer = child != nullptr ? ChildPeer::FromWindow(child) : nullptr) {
            peer->Command(child, HIWORD(wParam));
            result = 0;
            return true;
        }
        return false;
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
        if (ChildPeer* peer = ChildPeer::FromWindow(child)) {
            if (HBRUSH brush = peer->ChildColors(child, reinterpret_cast<HDC>(wParam))) {
                result = reinterpret_cast<LRESULT>(brush);
                return true;
            }
        }
        return false;
    default:
        return false;
    }
}

} // namespace platform::win32
