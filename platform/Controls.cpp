#include "Controls.h"

#include "Peer.h"

#include <algorithm>

namespace platform {

TControl::TControl(TComponent* Owner, TWinControl* Parent) : TComponent(Owner), parent_(Parent) {
    if (parent_ != nullptr) {
        parent_->controls_.push_back(this);
        font_.Assign(parent_->Font().Data());
    }
    font_.OnChange = [this] {
        if (peer_) {
            peer_->SetFont(font_.Data());
        }
    };
}

TControl::~TControl() {
    if (parent_ != nullptr) {
        std::erase(parent_->controls_, this);
    }
}

void TControl::AttachPeer(std::unique_ptr<backend::Peer> peer) {
    peer_ = std::move(peer);
    peer_->SetFont(font_.Data());
}

void TControl::SetName(String name) {
    peer_->SetName(name);
    TComponent::SetName(std::move(name));
}

void TControl::SetBounds(const TRect& bounds) {
    bounds_ = bounds;
    peer_->SetBounds(bounds);
    BoundsChanged();
}

void TControl::SetCaption(const String& caption) {
    if (caption == caption_) {
        return;
    }
    caption_ = caption;
    peer_->SetCaption(caption);
}

void TControl::SetCursor(TCursor cursor) {
    cursor_ = cursor;
    peer_->SetCursor(cursor);
}

void TControl::Click() {
    if (OnClick) {
        OnClick(this);
    }
}

void TControl::MouseEnter() {
    if (OnMouseEnter) {
        OnMouseEnter(this);
    }
}

void TControl::MouseLeave() {
    if (OnMouseLeave) {
        OnMouseLeave(this);
    }
}

TWinControl::TWinControl(TComponent* Owner, TWinControl* Parent, bool tabStop)
    : TControl(Owner, Parent), tabStop_(tabStop) {}

void TWinControl::SetFocus() {
    Peer().SetFocus();
}

bool TWinControl::Focused() const {
    return Peer().Focused();
}

TLabel::TLabel(TComponent* Owner, TWinControl* Parent) : TControl(Owner, Parent) {
    AttachPeer(backend::CreatePeer(layout::ControlKind::Label, *this));
}

TGroupBox::TGroupBox(TComponent* Owner, TWinControl* Parent) : TWinControl(Owner, Parent, false) {
    AttachPeer(backend::CreatePeer(layout::ControlKind::GroupBox, *this));
}

TRadioGroup::TRadioGroup(TComponent* Owner, TWinControl* Parent)
    : TWinControl(Owner, Parent, true) {
    AttachPeer(backend::CreatePeer(layout::ControlKind::RadioGroup, *this));
}

void TRadioGroup::SetItems(std::vector<String> items) {
    items_ = std::move(items);
    itemIndex_ = -1;
    Peer().SetItems(items_);
}

void TRadioGroup::SetItemIndex(int index) {
    if (index < -1 || index >= static_cast<int>(items_.size())) {
        index = -1;
    }
    if (index == itemIndex_) {
        return;
    }
    itemIndex_ = index;
    Peer().SetItemIndex(index);
    if (Owner() == nullptr || !Owner()->Loading()) {
        Click();
    }
}

TLabeledEdit::TLabeledEdit(TComponent* Owner, TWinControl* Parent)
    : TWinControl(Owner, Parent, true), editLabel_(new TLabel(this, Parent)) {
    AttachPeer(backend::CreatePeer(layout::ControlKind::LabeledEdit, *this));
}

void TLabeledEdit::SetLabelSpacing(int spacing) {
    labelSpacing_ = spacing;
    BoundsChanged();
}

void TLabeledEdit::SetReadOnly(bool readOnly) {
    readOnly_ = readOnly;
    Peer().SetReadOnly(readOnly);
}

void TLabeledEdit::BoundsChanged() {
    const TRect& own = BoundsRect();
    const TRect& label = editLabel_->BoundsRect();
    editLabel_->SetBounds(
        {own.Left, own.Top - label.Height - labelSpacing_, label.Width, label.Height});
}

} // namespace platform
