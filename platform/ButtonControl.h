#pragma once

// Buttons: a native push button, radio button or check box, drawn by the
// backend and behaving as this file says.

#include "Control.h"

namespace platform {

namespace backend {
class ButtonPeer;
} // namespace backend

// How a button is drawn and what a click on it means: a push button, a
// radio button (one of a set, checked when picked) or a check box (checked
// and cleared in turn).
enum class TButtonStyle { Push, Radio, Check };

// A native button of one style with its caption. The whole of its place
// reacts to the mouse; a caption too wide for the place is narrowed to fit,
// and one too wide even at the narrowest is broken into lines.
class TButtonControl : public TWinControl {
public:
    TButtonStyle Style() const { return style_; }

    bool Checked() const { return checked_; }
    // Raises no click: a change the program makes is not the user's.
    void SetChecked(bool checked);

    void SetFocus() override;
    bool Focused() const override;

    // Puts the button exactly there, in the backend's pixels: for the
    // compound control it is part of, which lays its parts out on the
    // screen's own pixel grid. A button so placed ignores its stored bounds.
    void PlaceScaled(const TRect& place);
    // The height its caption's lines take, in pixels at 96 dots per inch.
    int NeededHeight() const;

protected:
    TButtonControl(TComponent* Owner, TWinControl* Parent, TButtonStyle style);
    backend::ButtonPeer& ButtonPeer() const;

    void PushState() override;
    void CaptionChanged() override;
    void FontChanged() override;
    void BoundsChanged() override;
    void TabStopChanged() override;

private:
    void Fit();
    // Hands the peer the caption as shown, in its lines.
    void ShowCaption(const String& caption);
    TButtonStyle style_;
    String shown_;
    int lines_ = 1;
    bool checked_ = false;
    bool placed_ = false;
    TRect place_;
};

// A radio button. Picked (by a click, or Space), it checks itself, clears
// the radio buttons beside it in its parent, and raises its click; picked
// again, nothing. The arrow keys are its parent's to handle (a radio group
// moves the choice with them).
class TRadioButton : public TButtonControl {
public:
    TRadioButton(TComponent* Owner, TWinControl* Parent);

    void Click() override;
    bool KeyDown(TKey key, bool shift) override;
};

// A check box: checked and cleared in turn by each click (or Space), each
// change raising its click.
class TCheckBox : public TButtonControl {
public:
    TCheckBox(TComponent* Owner, TWinControl* Parent);

    void Click() override;
    void LoadSettings(const layout::Control& stored) override;
};

} // namespace platform
