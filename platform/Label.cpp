// A label fits its caption to its place: one line as wide as the caption, or
// the width it is given broken into lines, narrowed where even that does not
// fit; as a link it is a tab stop that Enter and Space open.

#include "Label.h"

#include "Layout.h"
#include "Peer.h"
#include "Scaling.h"
#include "TextFit.h"
#include <algorithm>

namespace platform {

TLabel::TLabel(TComponent* Owner, TWinControl* Parent) : TControl(Owner, Parent) {
    AttachPeer(backend::CreatePeer(*this));
}

backend::LabelPeer& TLabel::LabelPeer() const {
    return static_cast<backend::LabelPeer&>(Peer());
}

bool TLabel::IsLink() const {
    return static_cast<bool>(OnClick) && Cursor() == crHandPoint;
}

void TLabel::UpdateLink() {
    if (IsLink() != link_) {
        link_ = IsLink();
        LabelPeer().SetLink(link_, address_);
    }
}

void TLabel::SetAddress(const String& address) {
    address_ = address;
    LabelPeer().SetLink(link_, address_);
}

void TLabel::PushState() {
    link_ = IsLink();
    LabelPeer().SetLink(link_, address_);
}

void TLabel::SetFocus() {
    if (IsLink()) {
        LabelPeer().SetFocus();
    }
}

bool TLabel::Focused() const {
    return IsLink() && LabelPeer().Focused();
}

int TLabel::AutoSizeHeight() const {
    return Host() != nullptr ? Host()->LineHeight(Font().Data()) * lines_ : Height();
}

bool TLabel::KeyDown(TKey key, bool shift) {
    if (IsLink() && (key == TKey::Enter || key == TKey::Space)) {
        Click();
        return true;
    }
    return TControl::KeyDown(key, shift);
}

void TLabel::SetWordWrap(bool wrap) {
    wordWrap_ = wrap;
    Fit();
}

void TLabel::LoadPlace(const layout::Control& stored) {
    wordWrap_ = stored.WordWrap;
    TControl::LoadPlace(stored);
}

void TLabel::CaptionChanged() {
    shown_ = Caption();
    LabelPeer().SetCaption(shown_);
    Fit();
}

// Fit() hands the peer the font.
void TLabel::FontChanged() {
    Fit();
}

void TLabel::BoundsChanged() {
    Fit();
}

void TLabel::CursorChanged() {
    LabelPeer().SetCursor(Cursor());
    UpdateLink();
}

// The stored width is what the caption takes in the designed font; on this
// screen, in the font it really has, the label takes what its caption needs,
// so no desktop font substitution or hinting can cut it off. A caption that
// would then run past its parent's edge is narrowed to end inside it. A
// label its layout stretches, or one that wraps, keeps the width it is given
// and fits its caption there: a wrapping one in as many lines as it takes,
// each line narrowed where one word alone would not fit, and a word too
// wide even at the narrowest broken after its hyphens.
void TLabel::Fit() {
    const TRect scaled = Scale().Rect(BoundsRect());
    const TAnchors& anchors = AlignRules().Anchors;
    const bool stretched =
        AlignRules().Align == alTop || (anchors.Contains(akLeft) && anchors.Contains(akRight));
    const bool given = stretched || wordWrap_;
    const int room = given                 ? scaled.Width
                     : Parent() != nullptr ? Scale().Rect(Parent()->BoundsRect()).Width -
                                                 scaled.Left - Scale().Size(2)
                                           : 0;
    std::vector<String> lines{Caption()};
    const TFontData font = Scale().Font(Font().Data());
    auto widest = [this, &lines] {
        int width = 0;
        for (const String& line : lines) {
            width = std::max(width, LabelPeer().TextExtent(line).Width);
        }
        return width;
    };
    // A word too wide for the room even narrowed breaks after its hyphens.
    for (const bool hyphens : {false, true}) {
        if (wordWrap_ && room > 0) {
            LabelPeer().SetFont(font);
            lines = BreakLines(
                Caption(), room,
                [this](const String& text) { return LabelPeer().TextExtent(text).Width; }, hyphens);
        }
        FitNarrowed(
            font, Caption().empty() ? 0 : room,
            [this](const TFontData& f) { LabelPeer().SetFont(f); }, widest);
        if (!wordWrap_ || room <= 0 || widest() <= room) {
            break;
        }
    }
    const String shown = JoinLines(lines);
    if (shown != shown_) {
        shown_ = shown;
        LabelPeer().SetCaption(shown_);
    }
    lines_ = static_cast<int>(lines.size());
    const int lineHeight = LabelPeer().TextExtent(Caption()).Height;
    const int height = lineHeight * static_cast<int>(lines.size());
    LabelPeer().SetBounds({scaled.Left, scaled.Top,
                           Caption().empty() || given ? scaled.Width : widest(),
                           std::max(scaled.Height, height)});
}

} // namespace platform
