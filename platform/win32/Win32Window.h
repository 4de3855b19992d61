#pragma once

// What every Win32 peer shares: text conversion, the GDI objects the peers
// draw and measure with (each owned or borrowed as its type says, and freed
// by its type), fonts and colours, and the base of the peers that sit on a
// child window. Every rectangle and font a peer is given is already in
// device pixels: the peers never scale.

// The platform headers come first: windows.h defines macros (SW_SHOW,
// ShellExecute…) that would rewrite their declarations.
#include "Forms.h"
#include "Peer.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

namespace platform::win32 {

// The platform names its own HWND (void*); inside the backend it is Windows' one.
using ::HWND;

std::wstring Widen(std::string_view utf8);
String Narrow(std::wstring_view utf16);

// A GDI object this program created and so must delete: a font, a brush.
// Moving hands the object on; the last owner deletes it.
template <typename Handle> class GdiObject {
public:
    GdiObject() = default;
    explicit GdiObject(Handle handle) : handle_(handle) {}
    GdiObject(GdiObject&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
    GdiObject& operator=(GdiObject&& other) noexcept {
        if (this != &other) {
            Delete();
            handle_ = std::exchange(other.handle_, nullptr);
        }
        return *this;
    }
    GdiObject(const GdiObject&) = delete;
    GdiObject& operator=(const GdiObject&) = delete;
    ~GdiObject() { Delete(); }

    Handle Get() const { return handle_; }

private:
    void Delete() {
        if (handle_ != nullptr) {
            DeleteObject(handle_);
        }
    }
    Handle handle_ = nullptr;
};

using OwnedFont = GdiObject<HFONT>;
using OwnedBrush = GdiObject<HBRUSH>;
using OwnedRegion = GdiObject<HRGN>;

// One of the brushes of the desktop's colour scheme. The system owns it:
// nothing deletes it.
class SystemBrush {
public:
    explicit SystemBrush(int colorIndex) : brush_(GetSysColorBrush(colorIndex)) {}
    HBRUSH Get() const { return brush_; }

private:
    HBRUSH brush_;
};

// The brush that paints one of the platform's colours: the system's own for
// a system colour, one of ours for a plain colour.
class ColorBrush {
public:
    explicit ColorBrush(TColor color);
    HBRUSH Get() const {
        return std::visit([](const auto& brush) { return brush.Get(); }, brush_);
    }

private:
    std::variant<SystemBrush, OwnedBrush> brush_;
};

// The device context of a window's client area (of the screen for no
// window), released when it goes.
class WindowDC {
public:
    explicit WindowDC(HWND hwnd) : hwnd_(hwnd), dc_(GetDC(hwnd)) {}
    WindowDC(const WindowDC&) = delete;
    WindowDC& operator=(const WindowDC&) = delete;
    ~WindowDC() {
        if (dc_ != nullptr) {
            ReleaseDC(hwnd_, dc_);
        }
    }
    HDC Get() const { return dc_; }

private:
    HWND hwnd_;
    HDC dc_;
};

// An object selected into a device context for as long as this lives; the
// one it replaced goes back afterwards.
class SelectedObject {
public:
    SelectedObject(HDC dc, HGDIOBJ object) : dc_(dc), previous_(SelectObject(dc, object)) {}
    SelectedObject(const SelectedObject&) = delete;
    SelectedObject& operator=(const SelectedObject&) = delete;
    ~SelectedObject() {
        if (previous_ != nullptr && previous_ != HGDI_ERROR) {
            SelectObject(dc_, previous_);
        }
    }

private:
    HDC dc_;
    HGDIOBJ previous_;
};

// The font as given: its height is already in device pixels, and a stretch
// other than 100 narrows (or widens) its characters by that share.
OwnedFont MakeFont(const TFontData& font);
// The one font for all that are handed the same font data, made when first
// asked for and kept while any of them uses it: a window's controls mostly
// share two or three, and each further font costs the system's text
// drawing as much again.
using SharedFont = std::shared_ptr<const OwnedFont>;
SharedFont FontFor(const TFontData& font);
HFONT Get(const SharedFont& font);
// The font's metrics as the screen draws it.
TEXTMETRICW MetricsOf(HFONT font);
// The size one line of text takes in the font.
TSize TextExtentOf(HFONT font, std::wstring_view text);
// The height of a line of text in the font, in pixels; 0 when it cannot be
// measured.
int TextHeightOf(HFONT font);
COLORREF ToColorRef(TColor color);

class ChildWindow;

// What a child peer needs of the form its control sits in.
class FormWindow : public backend::FormPeer {
public:
    virtual TColor Color() const = 0;
    virtual HBRUSH Background() const = 0;
    // A read-only box of the form has just been given a new text: the
    // status the form announces next is what that box shows.
    virtual void StatusShownIn(const ChildWindow& box) = 0;
    // The form makes its children's windows as it is first shown, in the
    // order the children were made; one made after that gets its window at
    // once (true).
    virtual bool Register(ChildWindow& child) = 0;
    virtual void Unregister(ChildWindow& child) = 0;
};

FormWindow& FormOf(const TControl& control);

// Sets or clears one style bit of a window that exists, if it is not so yet.
void SetWindowStyleBit(HWND hwnd, DWORD bit, bool on);

// The native side of a peer that is one child window of its parent's window:
// the window itself, its text, style, place and font, and what the window
// and its own children report. The peer's window sends its messages here.
// Tab, pressed on the window, goes to its control as a key: the form moves
// the focus by its own keyboard order (the message loop keeps the key from
// the dialog manager).
//
// A window of ours runs the peer's handler in place of its class's window
// procedure, which the handler calls on (CallOriginal) for what it leaves
// alone: the classic way to subclass a window. The common controls'
// SetWindowSubclass would do the same, but it finds its table in a window
// property on every message, and under Wine each look-up is a round trip
// to the window system, a thousand of them before the window first shows.
//
// The window is made when first needed: as the form is first shown, or
// earlier when something asks for it, its parent's first (the form makes
// its children's in the order the controls were made, so a frame's comes
// before those of the controls it holds). Until then the peer only keeps
// what it is told, so the window is made once, in its place, with its text
// and font: under Wine every change to a window that exists is a round trip
// to the window system, and settling controls hand their peers several.
class ChildWindow {
public:
    virtual ~ChildWindow();
    ChildWindow(const ChildWindow&) = delete;
    ChildWindow& operator=(const ChildWindow&) = delete;

    // The window, made now (its parents' first) if it is not yet.
    HWND Window() const;
    bool HasWindow() const { return hwnd_ != nullptr; }

    // The peer's window sent its parent a notification.
    virtual void Command(HWND from, WORD code);
    // The colours the peer's static or button window paints with;
    // nullptr: the system's.
    virtual HBRUSH ChildColors(HWND child, HDC dc);
    // A message to the peer's own window; true when handled.
    virtual bool Message(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
    // The static text that names the window for screen readers, which the
    // system takes from the window right before it among its siblings; none
    // for a window that shows its own name.
    virtual HWND LabelWindow() const { return nullptr; }

    // The peer behind one of our windows.
    static ChildWindow* FromWindow(HWND hwnd);

protected:
    // A window of this class and style inside the parent control's window.
    ChildWindow(TControl& control, const wchar_t* windowClass, DWORD style, DWORD exStyle = 0);
    // The window has just been made: what only the peer holds goes to it.
    virtual void Created() {}
    // The window procedure of the window's class, for what a handler
    // leaves to it.
    static LRESULT CallOriginal(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    void Place(const TRect& bounds);
    void UseFont(const TFontData& font);
    HFONT Font() const { return Get(font_); }
    void SetText(std::wstring text);
    const std::wstring& Text() const { return text_; }
    void SetStyleBit(DWORD bit, bool on);
    bool HasStyle(DWORD bit) const { return (style_ & bit) != 0; }

    TControl& control_;
    FormWindow& form_;

private:
    void Create();
    static LRESULT CALLBACK Route(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OwnWindow(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    const wchar_t* windowClass_;
    DWORD style_;
    DWORD exStyle_;
    std::wstring text_;
    TRect placed_; // a window is made with no size
    HWND hwnd_ = nullptr;
    bool made_ = false; // once gone with its parent, a window is not made again
    SharedFont font_;
    std::optional<TFontData> fontData_;
};

// A peer of the given interface on one child window.
template <typename Interface> class ChildPeer : public Interface, public ChildWindow {
public:
    void* Handle() const override { return Window(); }
    void SetBounds(const TRect& bounds) override { Place(bounds); }
    void SetFont(const TFontData& font) override { UseFont(font); }

protected:
    using ChildWindow::ChildWindow;
};

// A peer whose window takes the keyboard focus itself.
template <typename Interface> class FocusChildPeer : public ChildPeer<Interface> {
public:
    void SetFocus() override { ::SetFocus(this->Window()); }
    bool Focused() const override { return GetFocus() == this->Window(); }

protected:
    using ChildPeer<Interface>::ChildPeer;
};

// The answer to WM_GETOBJECT for a link label's client area: screen readers
// meet it as a link, and its default action posts `action` to the window.
// 0 when the system has no object to start from.
LRESULT LinkAccessibleObject(HWND hwnd, WPARAM flags, UINT action);

// Marks a window's client area as a polite live region for UI Automation's
// screen readers (Narrator, NVDA), which then read it out when told of a
// change (EVENT_OBJECT_LIVEREGIONCHANGED) without moving the focus. It takes
// COM's property service: called only once a screen reader asks for the
// window's accessible object, not at start-up.
void MarkPoliteLiveRegion(HWND hwnd);

// Parents route their children's notifications and colour requests to the
// children's peers. Returns false for messages the default should handle.
bool RouteToChild(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

// A function of one of Windows' own DLLs, loaded from the system folder the
// first time it is asked for: the shell and COM, which only opening a link
// needs, and the accessibility library, which only a screen reader asks
// for, then cost the window's start-up nothing. Null where the system lacks
// it. (The program imports only what every start needs.)
FARPROC SystemFunction(const wchar_t* dll, const char* name);
template <typename Function> Function* SystemFunction(const wchar_t* dll, const char* name) {
    return reinterpret_cast<Function*>(reinterpret_cast<void*>(SystemFunction(dll, name)));
}

// COM on this thread, started the first time something needs it (the
// shell's handlers for some addresses, the accessibility property service)
// and ended with the application. False where it cannot be had.
bool ComReady();
void EndCom();

} // namespace platform::win32
