#pragma once

// What every Win32 peer shares: text conversion, the screen scaling, fonts and
// colours, and the base of the peers that sit on a child window.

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

#include <string>
#include <string_view>

namespace platform::win32 {

// The platform names its own HWND (void*); inside the backend it is Windows' one.
using ::HWND;

std::wstring Widen(std::string_view utf8);
String Narrow(std::wstring_view utf16);

// Stored sizes are pixels at 96 dpi for a text height of 13. On the screen the
// font height follows the pixel density; positions and sizes then follow the
// text height that font really has.
struct Scaling {
    int Dpi = 96;
    int TextHeight = 13;
    int FontHeight(int height) const { return MulDiv(height, Dpi, 96); }
    int Size(int value) const { return MulDiv(value, TextHeight, 13); }
    bool operator==(const Scaling&) const = default;
};

HFONT MakeFont(const TFontData& font, const Scaling& scaling);
// The height of a line of text in the font, in pixels.
int TextHeightOf(HFONT font);
COLORREF ToColorRef(TColor color);
HBRUSH BrushOf(TColor color);

class FormWindow;
FormWindow& FormOf(const TControl& control);

// A peer whose native widget is one child window of its parent's window.
class ChildPeer : public backend::Peer {
public:
    ~ChildPeer() override;

    void* Handle() const override { return hwnd_; }
    HWND Window() const { return hwnd_; }
    void SetBounds(const TRect& bounds) override;
    void SetCaption(const String& caption) override;
    void SetFont(const TFontData& font) override;
    void SetFocus() override;
    bool Focused() const override;

    // A child window of this peer sent its parent a notification.
    virtual void Command(HWND from, WORD code);
    // The colours a static or button child paints with; nullptr: the default.
    virtual HBRUSH ChildColors(HWND child, HDC dc);
    // A message to the peer's own window; true when handled.
    virtual bool Message(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

    // The peer behind one of our child windows (a radio button leads to its group).
    static ChildPeer* FromWindow(HWND hwnd);

protected:
    explicit ChildPeer(TControl& control);
    // Creates the window inside the parent control's window.
    void Create(const wchar_t* windowClass, DWORD style, DWORD exStyle = 0);
    // Marks a further window of this peer (e.g. a radio button) as its own.
    void Adopt(HWND hwnd);
    HFONT Font() const { return font_; }
    const Scaling& Scale() const;

    TControl& control_;

private:
    static LRESULT CALLBACK SubclassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                                         UINT_PTR id, DWORD_PTR data);
    HWND hwnd_ = nullptr;
    HFONT font_ = nullptr;
};

// Parents route their children's notifications and colour requests to the
// children's peers. Returns false for messages the default should handle.
bool RouteToChild(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

// The form's native window: the scaling of all its controls and its background.
class FormWindow : public backend::FormPeer {
public:
    virtual const Scaling& Scale() const = 0;
    virtual TColor Color() const = 0;
    virtual HBRUSH Background() const = 0;
};

} // namespace platform::win32
