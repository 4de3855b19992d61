#pragma once

// The headless backend's side for tests: what each peer has been told, and
// the user's input played the way a desktop would deliver it. There is no
// screen: text is measured with fixed metrics (a line of a font with an em
// of E pixels is E × 13 / 11 high, each character (E + 1) / 2 wide, times
// the font's stretch; a frame's caption starts E × 8 / 11 in, a radio item's
// text one line height after its start), and the screen's density and how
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
    std::vector<String> Items;
    std::vector<TRect> ItemBounds;
    std::vector<TFontData> ItemFonts;
    int Checked = -1;
    int TabStop = -1;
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

// The fixed metrics: a text's width, where a frame's caption ends, and what
// an item of a radio group needs across, each in the font recorded.
int TextWidth(const String& text, const TFontData& font);
int CaptionExtent(const Record& frame);
int ItemExtent(const Record& group, int index);

// The density the next rescale reports (96 at start).
void SetScreenDpi(int dpi);
// The work area windows are centred in, and the frame round a window
// (1280 × 1024 at 0, 0 and no frame at start).
void SetWorkArea(const TRect& area, const TMargins& frame);
// How wide the font is drawn, in percent of the fixed metrics (100 at
// start): above 100 a substitute font wider than the design's.
void SetTextWidth(int percent);

// The user's input.
// A click on an item of a radio group, anywhere in its row.
void ClickItem(TRadioGroup& group, int index);
// A click on a control, or the second click of a double click.
void Click(TControl& control);
void DoubleClick(TControl& control);
// The mouse moves onto a control, or with nullptr off every control.
void PointAt(TControl* control);
// A key pressed on the control that has the focus.
void PressKey(TKey key, bool shift = false);
// Text typed into the control with the focus: an edit box that is not
// read-only takes it.
void Type(const String& text);

// The control that has the focus, and for a radio group its item.
const TControl* FocusedControl();
int FocusedItem();

// What the desktop has been asked to open.
const std::vector<ShellRequest>& OpenedRequests();
void ClearOpenedRequests();

} // namespace platform::headless
