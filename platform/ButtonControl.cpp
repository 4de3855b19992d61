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

// Fit() hands the peer the caption, in its lines.
void TButtonControl::CaptionChanged() {
    Fit();
}

void TButtonControl::ShowCaption(const String& caption) {
    if (caption != shown_) {
        shown_ = caption;
        ButtonPeer().SetCaption(caption);
    }
}

int TButtonControl::NeededHeight() const {
    return Host() != nullptr ? Host()->LineHeight(Font().Data()) * lines_ : 0;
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
// its place, narrowed. A caption that does not fit even at the narrowest
// goes on in further lines instead, broken at its spaces where the
// button's own font reaches the end of the place (as a wrapping label's),
// after its hyphens too where that is not enough, and is narrowed only
// where its widest line still needs it.
void TButtonControl::Fit() {
    const int room = Caption().empty() ? 0
                     : placed_         ? place_.Width
                                       : Scale().Rect(BoundsRect()).Width;
    const TFontData font = Scale().Font(Font().Data());
    const auto apply = [this](const TFontData& f) { ButtonPeer().SetFont(f); };
    const auto needed = [this] { return ButtonPeer().Extent(); };
    ShowCaption(Caption());
    lines_ = 1;
    FitNarrowed(font, room, apply, needed);
    for (const bool hyphens : {false, true}) {
        if (room <= 0 || needed() <= room) {
            return;
        }
        apply(font);
        const std::vector<String> lines = BreakLines(
            Caption(), room,
            [this](const String& line) {
                ShowCaption(line);
                return ButtonPeer().Extent();
            },
            hyphens);
        ShowCaption(JoinLines(lines));
        lines_ = static_cast<int>(lines.size());
        FitNarrowed(font, room, apply, needed);
    }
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
