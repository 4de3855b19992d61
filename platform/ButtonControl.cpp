// Buttons: what a button keeps (its style, its check) and hands its peer,
// the caption fitted to the place, and what a radio button does when picked.

#include "ButtonControl.h"

#include "Layout.h"
#include "Peer.h"
#include "Scaling.h"
#include "TextFit.h"

namespace platform {

TButtonControl::TButtonControl(TComponent* Owner, TWinControl* Parent, TButtonStyle style)
    : TWinControl(Owner, Parent, true), style_(style) {
    AttachPeer(backend::CreatePeer(*this));
}

backend::ButtonPeer& TButtonControl::ButtonPeer() const {
    return static_cast<backend::ButtonPeer&>(Peer());
}

void TButtonControl::PushState() {
    ButtonPeer().SetChecked(checked_);
    ButtonPeer().SetTabStop(TabStop());
}

void TButtonControl::SetChecked(bool checked) {
    if (checked != checked_) {
        checked_ = checked;
        ButtonPeer().SetChecked(checked);
    }
}

void TButtonControl::SetFocus() {
    ButtonPeer().SetFocus();
}

bool TButtonControl::Focused() const {
    return ButtonPeer().Focused();
}

void TButtonControl::PlaceScaled(const TRect& place) {
    placed_ = true;
    if (place != place_) {
        place_ = place;
        BoundsChanged();
    }
}

void TButtonControl::TabStopChanged() {
    ButtonPeer().SetTabStop(TabStop());
}

void TButtonControl::CaptionChanged() {
    ButtonPeer().SetCaption(Caption());
    Fit();
}

// Fit() hands the peer the font.
void TButtonControl::FontChanged() {
    Fit();
}

void TButtonControl::BoundsChanged() {
    if (placed_) {
        ButtonPeer().SetBounds(place_);
    } else {
        TWinControl::BoundsChanged();
    }
    Fit();
}

// What the button needs across (its mark, the gap and its caption) fits
// its place.
void TButtonControl::Fit() {
    const int room = placed_ ? place_.Width : Scale().Rect(BoundsRect()).Width;
    FitNarrowed(
        Scale().Font(Font().Data()), Caption().empty() ? 0 : room,
        [this](const TFontData& f) { ButtonPeer().SetFont(f); },
        [this] { return ButtonPeer().Extent(); });
}

TRadioButton::TRadioButton(TComponent* Owner, TWinControl* Parent)
    : TButtonControl(Owner, Parent, TButtonStyle::Radio) {}

void TRadioButton::Click() {
    if (Checked()) {
        return;
    }
    SetChecked(true);
    if (Parent() != nullptr) {
        for (TControl* sibling : Parent()->Controls()) {
            if (auto* radio = dynamic_cast<TRadioButton*>(sibling);
                radio != nullptr && radio != this) {
                radio->SetChecked(false);
            }
        }
    }
    TButtonControl::Click();
}

bool TRadioButton::KeyDown(TKey key, bool shift) {
    switch (key) {
    case TKey::Up:
    case TKey::Down:
    case TKey::Left:
    case TKey::Right:
        return Parent() != nullptr && Parent()->KeyDown(key, shift);
    default:
        return TButtonControl::KeyDown(key, shift);
    }
}

TCheckBox::TCheckBox(TComponent* Owner, TWinControl* Parent)
    : TButtonControl(Owner, Parent, TButtonStyle::Check) {}

void TCheckBox::Click() {
    SetChecked(!Checked());
    TButtonControl::Click();
}

void TCheckBox::LoadSettings(const layout::Control& stored) {
    SetChecked(stored.Checked);
    TButtonControl::LoadSettings(stored);
}

} // namespace platform
