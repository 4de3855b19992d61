#pragma once

// The seam between the controls and a backend: the few plain widgets a
// native toolkit must draw (a window, a captioned frame, a text, a button, a
// one-line edit), each with exactly the operations the controls need and
// nothing more: a backend that leaves one out does not build. Compound
// controls (a radio group, a labelled edit) are built of these above the
// seam. The portable layer decides everything a control does (where a
// group's buttons stand, which holds the tab stop, what the keys do, how the
// window follows the screen's density); a peer only creates the native
// widget, applies what it is told, and reports the user's input back through
// the controls' public input methods (Click, MouseEnter, KeyDown…) and its
// measurements through its own query methods.
//
// Every rectangle and font a peer is given is already in the backend's own
// pixels: the portable layer has applied the density rule (Scaling.h).
// Only the platform layer and its backends include this header.

#include "Controls.h"
#include "FormTypes.h"
#include "Shell.h"

#include <functional>
#include <memory>
#include <vector>

namespace platform {
class TForm;
}

namespace platform::backend {

// What every control's native widget is told.
class ControlPeer {
public:
    virtual ~ControlPeer() = default;
    // The native window or widget (a QWidget*, an HWND, a DOM element id…),
    // for the peers of the control's children.
    virtual void* Handle() const = 0;
    virtual void SetBounds(const TRect& bounds) = 0;
    virtual void SetFont(const TFontData& font) = 0;
};

// A native widget that can hold the keyboard focus.
class FocusPeer : public ControlPeer {
public:
    virtual void SetFocus() = 0;
    virtual bool Focused() const = 0;
};

// One line of text. A label that acts as a link is a tab stop, draws a focus
// rectangle while it has the focus, and is announced as a link; Enter and
// Space reach the control through KeyDown. The address it opens is told to
// backends whose native links carry one (a page's `href`, for opening in a
// new tab or copying); the control's click still does the opening.
class LabelPeer : public FocusPeer {
public:
    virtual void SetCaption(const String& caption) = 0;
    virtual void SetCursor(TCursor cursor) = 0;
    virtual void SetLink(bool link, const String& address) = 0;
    // The size `text` takes in the label's current font.
    virtual TSize TextExtent(const String& text) const = 0;
};

// A frame with its caption on the top line, holding other controls. Its
// font is its caption's. Where the caption ends (from the frame's left
// edge, in the frame's current font) lets the control narrow a caption too
// wide for its frame. Made for a frame of the kind its control says
// (TGroupBox::FrameKind): a frame of choices is presented to screen readers
// as a radio group, named by its caption.
class FramePeer : public ControlPeer {
public:
    virtual void SetCaption(const String& caption) = 0;
    virtual int CaptionExtent() const = 0;
    // The height of the caption line in the frame's current font.
    virtual int CaptionHeight() const = 0;
};

// A button of the style its control has (TButtonControl::Style), made
// with it. Its whole place reacts to the mouse. It never checks or clears
// itself: a click, or Space, is reported (Click) and the control says
// what is checked. What it needs across in its current font (a radio
// button's mark, the gap and its caption) lets the control narrow a
// caption too wide for the place, or break it into lines.
class ButtonPeer : public FocusPeer {
public:
    // A caption too wide for its place comes in lines, a "\n" before each
    // further line, which the button draws one under the other.
    virtual void SetCaption(const String& caption) = 0;
    virtual void SetChecked(bool checked) = 0;
    // Whether the native focus order (a dialog's, a page's Tab) stops here.
    virtual void SetTabStop(bool tabStop) = 0;
    // What the button needs across in its current font: its mark, the gap
    // and its caption's widest line.
    virtual int Extent() const = 0;
};

// A single-line edit box.
class EditPeer : public FocusPeer {
public:
    virtual void SetText(const String& text) = 0;
    virtual void SetReadOnly(bool readOnly) = 0;
};

// A top-level window. Its bounds are those of its client area.
class FormPeer : public FocusPeer {
public:
    virtual void SetCaption(const String& caption) = 0;
    virtual void SetStyle(const TWindowFrame& frame, TColor color) = 0;
    // The keyboard order of the focusable controls (a radio group stands for
    // its buttons, of which one is a tab stop), for backends whose native focus handling needs to
    // know it (a dialog manager, a screen reader's reading order).
    virtual void SetTabOrder(const std::vector<ControlPeer*>& order) = 0;
    // Whether Tab past either end of the keyboard order leaves the window
    // (open: a window inside a page, whose focus goes on to the rest of the
    // page and the browser's own controls) rather than going round to the
    // other end (closed: a desktop window, as a dialog's order does).
    virtual bool TabCycleOpen() const = 0;
    // The work area (the screen less its panels and docks) of the screen
    // the window is on, in screen coordinates; empty where the window has no
    // place of its own on a screen (a page lays it out).
    virtual TRect WorkArea() const = 0;
    // The frame round the client area, as far as it is known yet: before a
    // window manager has framed the window it may be none.
    virtual TMargins FrameMargins() const = 0;
    // Puts the client area's top left corner there, in screen coordinates.
    virtual void MoveTo(int left, int top) = 0;
    virtual void Show() = 0;
    virtual void Close() = 0;
    virtual TWindowState WindowState() const = 0;
    virtual void SetWindowState(TWindowState state) = 0;
    // The density of the screen the window is on, in dots per inch of the
    // backend's own pixels: 96 where the toolkit already scales (device
    // independent pixels, CSS pixels).
    virtual int Dpi() const = 0;
    // The height of a line of text in this font, in the backend's pixels.
    virtual int TextHeight(const TFontData& font) const = 0;
    // Says `text` to the user's screen reader without moving the focus: a
    // status the window reports (the control decides what and when).
    virtual void Announce(const String& text) = 0;
};

// How a message loop ended.
enum class LoopEnd {
    // As loops end: the main window went away, or the session ended it.
    Closed,
    // The main window went away on a toolkit that cannot take its windows
    // down safely: they stay as they are, and the process ends at once with
    // status 0, as it would have once they were freed.
    ClosedLeavingWindows,
    // The toolkit is ending the process from inside its loop (its display
    // connection lost). The backend has said why, in the program's words;
    // no window can be freed any more.
    Abandoned,
};

class ApplicationPeer {
public:
    virtual ~ApplicationPeer() = default;
    virtual void Initialize() = 0;
    // Runs the message loop and reports how it ended, the one way for every
    // backend: a loop that blocks, when it returns; one that cannot block (a
    // browser's) returns at once and reports if and when its main window
    // goes away; a toolkit that ends the process from inside its loop, from
    // its exit, before the process goes.
    virtual void Run(std::function<void(LoopEnd)> ended) = 0;
    virtual void ProcessMessages() = 0;
};

// Each backend provides these.
std::unique_ptr<ApplicationPeer> CreateApplicationPeer();
std::unique_ptr<FormPeer> CreatePeer(TForm& form);
std::unique_ptr<LabelPeer> CreatePeer(TLabel& label);
std::unique_ptr<FramePeer> CreatePeer(TGroupBox& box);
std::unique_ptr<ButtonPeer> CreatePeer(TButtonControl& button);
std::unique_ptr<EditPeer> CreatePeer(TLabeledEdit& edit);
// The desktop's own way of opening a document or address.
std::intptr_t DesktopOpen(const ShellRequest& request);

// The native handle of the control's parent, for a backend that builds the
// child inside it.
void* ParentHandle(const TControl& control);

} // namespace platform::backend
