#pragma once

// What a user does to the window and what they see of it, on one backend.
// The scenarios are written once against this and the platform layer's own
// objects; each backend's test build brings its own driver: the headless
// one plays input through the headless backend, the Qt one sends real mouse
// and key events to the widgets and reads what they show, the Win32 one
// puts input into the system's queue at the controls' places on the screen
// and reads the windows and the pixels they drew, the web one dispatches DOM
// events on the page's elements and reads the page.

#include "Controls.h"
#include "Forms.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace scenarios {

using namespace platform;

// How a label looks on screen.
struct Looks {
    TColor Color;
    bool Underline;
    bool operator==(const Looks&) const = default;
};

class Driver {
public:
    virtual ~Driver() = default;

    // Shows the window as the program does and waits until it is on screen
    // and active.
    virtual void Show(TForm& form) = 0;

    // Where on a control the mouse clicks: on its text, or at the right
    // end of its place (a radio button's row).
    enum class Spot { Caption, RowEnd };
    virtual void Click(TControl& control, Spot spot = Spot::Caption) = 0;
    void ClickItem(TRadioGroup& group, int index, Spot spot = Spot::Caption) {
        Click(*group.Buttons().at(static_cast<std::size_t>(index)), spot);
    }
    virtual void DoubleClick(TControl& control) = 0;
    // Moves the mouse onto a control, or with nullptr to an empty spot.
    virtual void PointAt(TControl* control) = 0;
    // Presses a key on whatever has the focus.
    virtual void Press(TKey key, bool shift = false) = 0;
    // Types text on whatever has the focus.
    virtual void Type(const char* text) = 0;

    // What the screen shows.
    virtual bool Checked(const TButtonControl& button) = 0;
    // The item whose button shows checked; -1 for none, -2 for more than one.
    int CheckedItem(const TRadioGroup& group) {
        int checked = -1;
        for (std::size_t i = 0; i < group.Buttons().size(); ++i) {
            if (Checked(*group.Buttons()[i])) {
                checked = checked == -1 ? static_cast<int>(i) : -2;
            }
        }
        return checked;
    }
    virtual String Text(const TLabeledEdit& edit) = 0;
    virtual Looks LooksOf(const TLabel& label) = 0;
    // The control with the keyboard focus, as the screen shows it.
    virtual const TControl* FocusedControl() = 0;
    // The same, a radio group's button read as the group and its item.
    const TControl* Focus(int* item = nullptr) {
        const TControl* control = FocusedControl();
        int index = -1;
        if (const auto* group = control != nullptr
                                    ? dynamic_cast<const TRadioGroup*>(control->Parent())
                                    : nullptr) {
            const auto& buttons = group->Buttons();
            if (const auto at = std::find(buttons.begin(), buttons.end(), control);
                at != buttons.end()) {
                index = static_cast<int>(at - buttons.begin());
                control = group;
            }
        }
        if (item != nullptr) {
            *item = index;
        }
        return control;
    }
    virtual bool Minimized(const TForm& form) = 0;
    // Whether the window is part of a page rather than a desktop window of
    // its own: it cannot be minimized, and the focus goes on from it to the
    // rest of the page and the browser at either end of its tab order.
    virtual bool InPage() const { return false; }
    // The window's client area, in the backend's pixels.
    virtual TSize ClientSize(const TForm& form) = 0;
    // Where a control stands in its window's client area, as the toolkit
    // placed its native widget, in the backend's pixels.
    virtual TRect PlaceOf(const TControl& control) = 0;
    // Where a control's text stands as the toolkit draws it, all its lines
    // measured in the font it draws them in, and the room the control has
    // for it (a frame's caption on its top edge, a button's beside its
    // mark, an edit's within its margins), both in the window's client
    // coordinates: a text that is not inside its room is clipped.
    struct TextPlace {
        TRect Text;
        TRect Room;
    };
    virtual TextPlace TextOf(const TControl& control) = 0;

    // What the window has said to screen readers since it was shown, in
    // order, as the platform's accessibility layer carried it (not what the
    // backend was asked to say).
    virtual std::vector<String> Announced() = 0;
    // The window's frame as the desktop shows it: a title bar, edges the
    // user can drag, the boxes on its title bar. Not asked in a page.
    virtual TWindowFrame FrameOf(const TForm& form) = 0;
    // Where the window stands with its frame, and the work area of the
    // screen it is on, in the screen's coordinates and the backend's
    // pixels. Not asked in a page.
    virtual TRect OuterRect(const TForm& form) = 0;
    virtual TRect WorkArea(const TForm& form) = 0;
};

// This backend's driver.
std::unique_ptr<Driver> MakeDriver();
// How wide the phone's screen is that this run plays the window on, where
// its touch layout must be the one in force (0: not a phone): asked for
// with --touch-layout=WIDTH, or by the driver, which sets up such a screen
// itself where it can.
int OnAPhone();
void SetOnAPhone(int width);
// The screen density this run shows the window at, in dots per inch: asked
// for with --dpi=N (96 without). The driver sets up such a screen before
// the backend starts where it can (headless, Qt's font density); Wine's is
// set before the run (on-wine.sh).
int Density();
void SetDensity(int dpi);
// Before the backend starts: the screen this run asks for, where the
// driver can set it up.
void PrepareScreen();
// Lets the test program's message loop end once nothing is waiting.
void QuitLoopWhenIdle();

} // namespace scenarios
