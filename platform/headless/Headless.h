#pragma once

// The headless backend's side for tests: what each peer has been told, and
// the user's input played the way a desktop would deliver it. There is no
// screen: text is measured with fixed metrics (a line of a font with an em
// of E pixels is E × 13 / 11 high, each character (E + 1) / 2 wide, times
// the font's stretch; a frame's caption starts E × 8 / 11 in, a radio
// button's text one line height after its start), and the screen's density and how
// wide the font really is are whatever the test sets.

#include "Controls.h"
#include "FormTypes.h"
#include "Forms.h"
#include "Shell.h"

#include <vector>

namespace platform::headless {

// Everything a peer has been told, by whichever kind of peer it is.
struct Record {
    TRect Bounds;
    TFontData Font;
    String Text; // caption, label text or edit text
    TCursor Cursor = crDefault;
    bool Link = false;
    String Address;
    bool ReadOnly = false;
    // A button's.
    bool Checked = false;
    bool TabStop = false;
    // The form's.
    bool Visible = false;
    TRect Place; // where the client area was put: left and top, in screen coordinates
    TWindowState State = wsNormal;
    TWindowFrame Frame;
    TColor Color = clBtnFace;
    std::vector<const TControl*> TabOrder;
    std::vector<String> Announcements; // what the window said, in order
};

const Record& RecordOf(const TControl& control);
// What a radio group's buttons were told, in item order.
std::vector<Record> ItemRecords(const TRadioGroup& group);
// Where a radio group's buttons stand, in item order.
std::vector<TRect> ItemBounds(const TRadioGroup& group);

// The fixed metrics: a text's width, where a frame's caption ends, and what
// a radio button needs across (for its caption's widest line), each in the
// font recorded.
int TextWidth(const String& text, const TFontData& font);
int CaptionExtent(const Record& frame);
int ButtonExtent(const Record& button);

// The density the next rescale reports (96 at start).
void SetScreenDpi(int dpi);
// The work area windows are centred in, and the frame round a window
// (1280 × 1024 at 0, 0 and no frame at start).
void SetWorkArea(const TRect& area, const TMargins& frame);
TRect WorkArea();
TMargins FrameMargins();
// How wide the font is drawn, in percent of the fixed metrics (100 at
// start): above 100 a substitute font wider than the design's.
void SetTextWidth(int percent);
// Whether the windows made from now on let Tab leave them at either end of
// their order, as a window inside a page does (false at start: closed, as
// a desktop window's). The focus then goes to nothing of the window, and
// Tab from there enters it again, as a browser does.
void SetTabCycleOpen(bool open);

// The user's input.
// A click on an item of a radio group, anywhere in its row: on its button.
void ClickItem(TRadioGroup& group, int index);
// A click on a control, or the second click of a double click. A button
// takes the focus as it is clicked.
void Click(TControl& control);
void DoubleClick(TControl& control);
// The mouse moves onto a control, or with nullptr off every control.
void PointAt(TControl* control);
// A key pressed on the control that has the focus. Tab at either end of a
// window with an open tab cycle leaves it (no control has the focus), and
// from there enters it again.
void PressKey(TKey key, bool shift = false);
// Text typed into the control with the focus: an edit box that is not
// read-only takes it.
void Type(const String& text);

// The control that has the focus (for a radio group, its item's button).
const TControl* FocusedControl();

// What the desktop has been asked to open.
const std::vector<ShellRequest>& OpenedRequests();
void ClearOpenedRequests();

} // namespace platform::headless
