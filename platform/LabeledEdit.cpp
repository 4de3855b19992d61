// A labelled edit: a one-line box with its caption label above it, which
// announces its text as a status when it is read-only.

#include "LabeledEdit.h"

#include "Layout.h"
#include "Peer.h"

namespace platform {

TLabeledEdit::TLabeledEdit(TComponent* Owner, TWinControl* Parent)
    : TWinControl(Owner, Parent, true), editLabel_(new TLabel(this, Parent)) {
    AttachPeer(backend::CreatePeer(*this));
}

backend::EditPeer& TLabeledEdit::EditPeer() const {
    return static_cast<backend::EditPeer&>(Peer());
}

void TLabeledEdit::PushState() {
    EditPeer().SetReadOnly(readOnly_);
}

void TLabeledEdit::SetLabelSpacing(int spacing) {
    labelSpacing_ = spacing;
    BoundsChanged();
}

void TLabeledEdit::SetReadOnly(bool readOnly) {
    readOnly_ = readOnly;
    EditPeer().SetReadOnly(readOnly);
}

void TLabeledEdit::SetFocus() {
    EditPeer().SetFocus();
}

bool TLabeledEdit::Focused() const {
    return EditPeer().Focused();
}

// The box as Windows sizes an edit box to its font: a line and 8 pixels of
// border and inner margin (21 for the design's 13-pixel line).
int TLabeledEdit::AutoSizeHeight() const {
    return Host() != nullptr ? Host()->LineHeight(Font().Data()) + 8 : Height();
}

void TLabeledEdit::LoadSettings(const layout::Control& stored) {
    editLabel_->SetName(String(stored.Name) + ".EditLabel");
    editLabel_->SetCaption(String(stored.EditLabelCaption));
    SetReadOnly(stored.ReadOnly);
    TWinControl::LoadSettings(stored);
}

void TLabeledEdit::LoadPlace(const layout::Control& stored) {
    const TWinControl* labelParent = editLabel_->Parent();
    const int parentHeight =
        labelParent != nullptr ? labelParent->Font().Height() : editLabel_->Font().Height();
    editLabel_->Font().SetHeight(stored.EditLabelFontHeight != 0 ? stored.EditLabelFontHeight
                                                                 : parentHeight);
    editLabel_->SetBounds({0, 0, stored.EditLabelWidth, stored.EditLabelHeight});
    labelSpacing_ = stored.LabelSpacing;
    TWinControl::LoadPlace(stored);
}

void TLabeledEdit::CaptionChanged() {
    EditPeer().SetText(Caption());
    if (TControlHost* host = Host(); readOnly_ && host != nullptr && host->Showing()) {
        const String& label = editLabel_->Caption();
        host->Announce(label.empty() ? Caption() : label + ": " + Caption());
    }
}

void TLabeledEdit::BoundsChanged() {
    TWinControl::BoundsChanged();
    const TRect& own = BoundsRect();
    const TRect& label = editLabel_->BoundsRect();
    editLabel_->SetBounds(
        {own.Left, own.Top - label.Height - labelSpacing_, label.Width, label.Height});
}

} // namespace platform
