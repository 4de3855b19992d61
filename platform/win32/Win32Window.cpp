// The pieces every Win32 peer is built of: UTF-8 and UTF-16 text, fonts,
// colours and brushes, and the child window that stands for a control inside
// its parent's window and hands the parent's notifications to its peer.

#include "Win32Window.h"

#include <objbase.h>

#include <algorithm>
#include <unordered_map>
#include <vector>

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

OwnedFont MakeFont(const TFontData& font) {
    LOGFONTW log{};
    log.lfHeight = font.Height;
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
    OwnedFont made(CreateFontIndirectW(&log));
    if (font.Stretch == 100 || made.Get() == nullptr) {
        return made;
    }
    // Windows narrows a font to the average character width it is asked
    // for; the face's own width comes from the font made without one.
    const int normal = MetricsOf(made.Get()).tmAveCharWidth;
    log.lfWidth = std::max(1, MulDiv(normal, font.Stretch, 100));
    return OwnedFont(CreateFontIndirectW(&log));
}

SharedFont FontFor(const TFontData& font) {
    static std::vector<std::pair<TFontData, std::weak_ptr<const OwnedFont>>> fonts;
    std::erase_if(fonts, [](const auto& entry) { return entry.second.expired(); });
    for (const auto& [data, kept] : fonts) {
        if (data == font) {
            if (SharedFont shared = kept.lock()) {
                return shared;
            }
        }
    }
    auto made = std::make_shared<const OwnedFont>(MakeFont(font));
    fonts.emplace_back(font, made);
    return made;
}

HFONT Get(const SharedFont& font) {
    return font != nullptr ? font->Get() : nullptr;
}

namespace {
// Text is measured on one memory device context made like the screen's,
// kept for the process: asking the system for the screen's own each time
// costs more than the measuring (under Wine, a good part of the start-up).
HDC MeasuringDC() {
    static const struct MeasuringDC {
        HDC Get() const { return dc; }
        HDC dc = CreateCompatibleDC(nullptr);
    } measuring;
    return measuring.Get();
}
} // namespace

TEXTMETRICW MetricsOf(HFONT font) {
    const SelectedObject selected(MeasuringDC(), font);
    TEXTMETRICW metrics{};
    GetTextMetricsW(MeasuringDC(), &metrics);
    return metrics;
}

TSize TextExtentOf(HFONT font, std::wstring_view text) {
    const SelectedObject selected(MeasuringDC(), font);
    RECT extent{};
    DrawTextW(MeasuringDC(), text.data(), static_cast<int>(text.size()), &extent,
              DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    return {extent.right - extent.left, extent.bottom - extent.top};
}

int TextHeightOf(HFONT font) {
    return MetricsOf(font).tmHeight;
}

COLORREF ToColorRef(TColor color) {
    return IsSystemColor(color) ? GetSysColor(static_cast<int>(color & 0xFF))
                                : RGB(RedOf(color), GreenOf(color), BlueOf(color));
}

namespace {
std::variant<SystemBrush, OwnedBrush> BrushFor(TColor color) {
    if (IsSystemColor(color)) {
        return SystemBrush(static_cast<int>(color & 0xFF));
    }
    return OwnedBrush(CreateSolidBrush(ToColorRef(color)));
}
} // namespace

ColorBrush::ColorBrush(TColor color) : brush_(BrushFor(color)) {}

FormWindow& FormOf(const TControl& control) {
    const TControl* top = &control;
    while (top->Parent() != nullptr) {
        top = top->Parent();
    }
    return static_cast<FormWindow&>(top->Peer());
}

ChildWindow::ChildWindow(TControl& control, const wchar_t* windowClass, DWORD style, DWORD exStyle)
    : control_(control), form_(FormOf(control)), windowClass_(windowClass), style_(style),
      exStyle_(exStyle) {
    if (form_.Register(*this)) {
        Create();
    }
}

namespace {
// Each of our child windows: the peer it belongs to and its class's own
// window procedure. Kept in the process: the window's user data or
// properties would cost a round trip to the window system for every window
// made and every message.
struct Adopted {
    ChildWindow* Peer;
    WNDPROC Original;
};

std::unordered_map<HWND, Adopted>& Owners() {
    static std::unordered_map<HWND, Adopted> owners;
    return owners;
}
} // namespace

// The window goes back to its class's procedure before it is destroyed,
// since the peer will not be there to hear of it.
ChildWindow::~ChildWindow() {
    form_.Unregister(*this);
    if (hwnd_ == nullptr) {
        return;
    }
    if (const auto owner = Owners().find(hwnd_); owner != Owners().end()) {
        SetWindowLongPtrW(hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(owner->second.Original));
        Owners().erase(owner);
    }
    DestroyWindow(hwnd_);
}

HWND ChildWindow::Window() const {
    if (!made_) {
        const_cast<ChildWindow*>(this)->Create();
    }
    return hwnd_;
}

void ChildWindow::Create() {
    made_ = true;
    auto* parent = static_cast<HWND>(backend::ParentHandle(control_));
    static UINT_PTR nextId = 100;
    const TRect& b = placed_;
    hwnd_ = CreateWindowExW(exStyle_, windowClass_, text_.c_str(), WS_CHILD | WS_VISIBLE | style_,
                            b.Left, b.Top, b.Width, b.Height, parent,
                            reinterpret_cast<HMENU>(nextId++), GetModuleHandleW(nullptr), nullptr);
    if (hwnd_ == nullptr) {
        return;
    }
    const auto original =
        reinterpret_cast<WNDPROC>(GetWindowLongPtrW(hwnd_, GWLP_WNDPROC)); // the process's own
    Owners()[hwnd_] = {this, original};
    SetWindowLongPtrW(hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Route));
    if (HFONT font = Font()) {
        SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    }
    Created();
}

ChildWindow* ChildWindow::FromWindow(HWND hwnd) {
    const auto owner = Owners().find(hwnd);
    return owner != Owners().end() ? owner->second.Peer : nullptr;
}

LRESULT ChildWindow::CallOriginal(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    const auto owner = Owners().find(hwnd);
    return owner != Owners().end()
               ? CallWindowProcW(owner->second.Original, hwnd, message, wParam, lParam)
               : DefWindowProcW(hwnd, message, wParam, lParam);
}

LRESULT CALLBACK ChildWindow::Route(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    ChildWindow* peer = FromWindow(hwnd);
    if (peer == nullptr) {
        return DefWindowProcW(hwnd, message, wParam, lParam); // not ours (cannot happen)
    }
    const LRESULT result = peer->OwnWindow(hwnd, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        Owners().erase(hwnd); // the window's last message
    }
    return result;
}

// Handed the same place again as the controls settle, the window is left
// alone: under Wine each move costs most of a millisecond.
void ChildWindow::Place(const TRect& b) {
    if (placed_ == b) {
        return;
    }
    placed_ = b;
    if (hwnd_ != nullptr) {
        SetWindowPos(hwnd_, nullptr, b.Left, b.Top, b.Width, b.Height,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

// The window keeps using the font it was given until it has the new one;
// only then does the old one go.
void ChildWindow::UseFont(const TFontData& font) {
    if (fontData_ == font && font_ != nullptr) {
        return; // handed the same again, as the controls do as they settle
    }
    fontData_ = font;
    SharedFont made = FontFor(font);
    if (hwnd_ != nullptr) {
        SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(Get(made)), TRUE); // and redraws
    }
    font_ = std::move(made);
}

void ChildWindow::SetText(std::wstring text) {
    if (text == text_) {
        return;
    }
    text_ = std::move(text);
    if (hwnd_ != nullptr) {
        SetWindowTextW(hwnd_, text_.c_str());
    }
}

// Reading the style is the process's own business; setting it, even to the
// same, is a round trip to the window system.
void SetWindowStyleBit(HWND hwnd, DWORD bit, bool on) {
    const auto style = static_cast<DWORD>(GetWindowLongPtrW(hwnd, GWL_STYLE));
    if (const DWORD wanted = on ? style | bit : style & ~bit; wanted != style) {
        SetWindowLongPtrW(hwnd, GWL_STYLE, static_cast<LONG_PTR>(wanted));
    }
}

void ChildWindow::SetStyleBit(DWORD bit, bool on) {
    style_ = on ? style_ | bit : style_ & ~bit;
    if (hwnd_ != nullptr) {
        SetWindowStyleBit(hwnd_, bit, on);
    }
}

void ChildWindow::Command(HWND, WORD) {}

HBRUSH ChildWindow::ChildColors(HWND, HDC dc) {
    // Captions, frames and radio buttons stand on the form's background.
    SetBkColor(dc, ToColorRef(form_.Color()));
    return form_.Background();
}

bool ChildWindow::Message(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    return RouteToChild(message, wParam, lParam, result);
}

LRESULT ChildWindow::OwnWindow(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCDESTROY) {
        // The window goes with its parent; the peer must not destroy it again.
        hwnd_ = nullptr;
        return CallOriginal(hwnd, message, wParam, lParam);
    }
    if (message == WM_KEYDOWN && wParam == VK_TAB &&
        control_.KeyDown(TKey::Tab, GetKeyState(VK_SHIFT) < 0)) {
        return 0;
    }
    LRESULT result = 0;
    if (Message(message, wParam, lParam, result)) {
        return result;
    }
    return CallOriginal(hwnd, message, wParam, lParam);
}

bool RouteToChild(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    auto* child = reinterpret_cast<HWND>(lParam);
    switch (message) {
    case WM_COMMAND:
        if (ChildWindow* peer = child != nullptr ? ChildWindow::FromWindow(child) : nullptr) {
            peer->Command(child, HIWORD(wParam));
            result = 0;
            return true;
        }
        return false;
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
        if (ChildWindow* peer = ChildWindow::FromWindow(child)) {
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

FARPROC SystemFunction(const wchar_t* dll, const char* name) {
    HMODULE module = GetModuleHandleW(dll);
    if (module == nullptr) {
        module = LoadLibraryExW(dll, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    }
    return module != nullptr ? GetProcAddress(module, name) : nullptr;
}

namespace {
enum class Com { NotYet, Ready, Unavailable } com = Com::NotYet;
}

bool ComReady() {
    if (com == Com::NotYet) {
        using Initialize = HRESULT WINAPI(void*, DWORD);
        auto* initialize = SystemFunction<Initialize>(L"ole32.dll", "CoInitializeEx");
        com = initialize != nullptr && SUCCEEDED(initialize(nullptr, COINIT_APARTMENTTHREADED |
                                                                         COINIT_DISABLE_OLE1DDE))
                  ? Com::Ready
                  : Com::Unavailable;
    }
    return com == Com::Ready;
}

void EndCom() {
    if (com == Com::Ready) {
        using Uninitialize = void WINAPI();
        if (auto* uninitialize = SystemFunction<Uninitialize>(L"ole32.dll", "CoUninitialize")) {
            uninitialize();
        }
    }
    com = Com::NotYet;
}

} // namespace platform::win32
