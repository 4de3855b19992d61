// What every control does: follows its parent, keeps its caption, font and
// cursor and hands them to its peer in the window's scaling, raises its
// events through its window, and, for a control that holds others, places
// the children that follow its size.

#include "Control.h"

#include "Align.h"
#include "Layout.h"
#include "Peer.h"
#include "Scaling.h"

#include <algorithm>

namespace platform {

TControl::TControl(TComponent* Owner, TWinControl* Parent) : TComponent(Owner), parent_(Parent) {
    if (parent_ != nullptr) {
        host_ = parent_->host_;
        parent_->controls_.push_back(this);
        font_.Assign(parent_->Font().Data());
    }
    font_.OnChange = [this] {
        if (peer_) {
            FontChanged();
        }
    };
}

TControl::~TControl() {
    if (parent_ != nullptr) {
        std::erase(parent_->controls_, this);
    }
}

const Scaling& TControl::Scale() const {
    static const Scaling design;
    return host_ != nullptr ? host_->Scale() : design;
}

void* TControl::Handle() const {
    return peer_->Handle();
}

void TControl::AttachPeer(std::unique_ptr<backend::ControlPeer> peer) {
    peer_ = std::move(peer);
    PushState();
    Rescaled();
}

void TControl::Rescaled() {
    FontChanged();
    CaptionChanged();
    CursorChanged();
    BoundsChanged();
}

void TControl::SetBounds(const TRect& bounds) {
    bounds_ = bounds;
    BoundsChanged();
}

void TControl::BoundsChanged() {
    peer_->SetBounds(Scale().Rect(bounds_));
}

void TControl::FontChanged() {
    peer_->SetFont(Scale().Font(font_.Data()));
}

void TControl::SetCaption(const String& caption) {
    if (caption == caption_) {
        return;
    }
    caption_ = caption;
    CaptionChanged();
}

void TControl::SetCursor(TCursor cursor) {
    cursor_ = cursor;
    CursorChanged();
}

void TControl::RaiseEvent(const TNotifyEvent& event) {
    if (!event) {
        return;
    }
    if (host_ == nullptr) {
        event(this);
        return;
    }
    // Ended however the handler ends, an exception included.
    struct Scope {
        TControlHost& host;
        explicit Scope(TControlHost& h) : host(h) { host.EventBegins(); }
        ~Scope() { host.EventEnds(); }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
    } scope(*host_);
    event(this);
}

void TControl::Click() {
    RaiseEvent(OnClick);
}

void TControl::DblClick() {
    RaiseEvent(OnDblClick);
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

bool TControl::KeyDown(TKey key, bool shift) {
    if (key == TKey::Tab && host_ != nullptr) {
        return host_->SelectNext(this, !shift);
    }
    return false;
}

void TControl::LoadSettings(const layout::Control& stored) {
    SetCaption(String(stored.Caption));
    SetCursor(stored.Cursor);
    LoadPlace(stored);
}

// The anchors keep the distances the control had in its parent as the same
// layout stored it, whatever size the parent has been given since.
void TControl::LoadPlace(const layout::Control& stored) {
    const int parentHeight = parent_ != nullptr ? parent_->Font().Height() : font_.Height();
    font_.SetHeight(stored.FontHeight != 0 ? stored.FontHeight : parentHeight);
    alignRules_ = {stored.Align, stored.Anchors, stored.Margins, stored.AutoSize};
    SetStoredBounds(stored.Bounds);
}

void TControl::SetStoredBounds(const TRect& bounds) {
    storedBounds_ = bounds;
    if (parent_ != nullptr) {
        storedParent_ = {parent_->storedBounds_.Width, parent_->storedBounds_.Height};
    }
    SetBounds(bounds);
}

// ---- TWinControl ----

TWinControl::TWinControl(TComponent* Owner, TWinControl* Parent, bool tabStop)
    : TControl(Owner, Parent), tabStop_(tabStop) {}

TWinControl::~TWinControl() {
    DestroyComponents();
}

void TWinControl::SetTabStop(bool tabStop) {
    if (tabStop != tabStop_) {
        tabStop_ = tabStop;
        TabStopChanged();
    }
}

void TWinControl::Rescaled() {
    TControl::Rescaled();
    for (TControl* child : controls_) {
        child->Rescaled();
    }
}

void TWinControl::LoadSettings(const layout::Control& stored) {
    SetTabOrder(stored.TabOrder);
    TControl::LoadSettings(stored);
}

void TWinControl::LoadPlace(const layout::Control& stored) {
    childSizing_ = stored.ChildSizing;
    TControl::LoadPlace(stored);
}

void TWinControl::BoundsChanged() {
    TControl::BoundsChanged();
    AlignControls();
}

// Only the children with rules of their own are placed: one that stays
// where the layout put it may have been moved by its control since (a
// labelled edit's caption follows its box).
void TWinControl::AlignControls() {
    if (host_ == nullptr || host_->LayoutLoading()) {
        return;
    }
    std::vector<AlignedChild> children;
    std::vector<TControl*> placed;
    std::vector<int> linedUpHeights;
    std::vector<TControl*> linedUp;
    for (TControl* c : controls_) {
        const TAlignRules& rules = c->alignRules_;
        TRect stored = c->storedBounds_;
        if (rules.AutoSize) {
            stored.Height = std::max(stored.Height, c->AutoSizeHeight());
        }
        const bool unplaced = rules.Align == alNone && rules.Anchors == TAnchors{akLeft, akTop};
        if (unplaced && childSizing_.ControlsPerLine > 0) {
            linedUpHeights.push_back(stored.Height);
            linedUp.push_back(c);
            continue;
        }
        if (rules == TAlignRules{}) {
            continue;
        }
        children.push_back({rules, stored, c->storedParent_});
        placed.push_back(c);
    }
    const AlignResult result = AlignChildren(children, {Width(), Height()});
    stackedHeight_ = result.StackedHeight;
    const std::vector<TRect> lines = LineUpChildren(linedUpHeights, childSizing_, Width());
    linedUpHeight_ = 0;
    for (const TRect& r : lines) {
        linedUpHeight_ = std::max(linedUpHeight_, r.Top + r.Height + childSizing_.TopBottomSpacing);
    }
    for (std::size_t i = 0; i < linedUp.size(); ++i) {
        placed.push_back(linedUp[i]);
    }
    std::vector<TRect> places = result.Places;
    places.insert(places.end(), lines.begin(), lines.end());
    for (std::size_t i = 0; i < placed.size(); ++i) {
        if (placed[i]->BoundsRect() != places[i]) {
            placed[i]->SetBounds(places[i]);
        }
    }
}

// Twice: a child sized to its contents knows its height only once its own
// children stand in the width this gives it.
void TWinControl::Realign() {
    AlignControls();
    for (TControl* c : controls_) {
        if (auto* w = dynamic_cast<TWinControl*>(c)) {
            w->Realign();
        }
    }
    AlignControls();
}

int TWinControl::AutoSizeHeight() const {
    return childSizing_.ControlsPerLine > 0 ? linedUpHeight_ : Height();
}

} // namespace platform
