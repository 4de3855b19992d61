// A group box: a captioned frame, its caption narrowed to end inside it.

#include "GroupBox.h"

#include "Peer.h"
#include "Scaling.h"
#include "TextFit.h"

namespace platform {

TGroupBox::TGroupBox(TComponent* Owner, TWinControl* Parent)
    : TGroupBox(Owner, Parent, TFrameKind::Group, false) {}

TGroupBox::TGroupBox(TComponent* Owner, TWinControl* Parent, TFrameKind kind, bool tabStop)
    : TWinControl(Owner, Parent, tabStop), kind_(kind) {
    AttachPeer(backend::CreatePeer(*this));
}

backend::FramePeer& TGroupBox::FramePeer() const {
    return static_cast<backend::FramePeer&>(Peer());
}

int TGroupBox::CaptionHeight() const {
    return FramePeer().CaptionHeight();
}

void TGroupBox::CaptionChanged() {
    FramePeer().SetCaption(Caption());
    FitCaption();
}

// FitCaption() hands the peer the font.
void TGroupBox::FontChanged() {
    FitCaption();
}

void TGroupBox::BoundsChanged() {
    TWinControl::BoundsChanged();
    FitCaption();
}

// The caption ends inside the frame.
void TGroupBox::FitCaption() {
    FitNarrowed(
        Scale().Font(Font().Data()), Scale().Rect(BoundsRect()).Width,
        [this](const TFontData& f) { FramePeer().SetFont(f); },
        [this] { return FramePeer().CaptionExtent(); });
}

} // namespace platform
