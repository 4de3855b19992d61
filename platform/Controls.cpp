#include "Controls.h"

#include "Align.h"
#include "Forms.h"
#include "Layout.h"
#include "Peer.h"
#include "Scaling.h"

#include <algorithm>

namespace platform {

namespace {

// The narrowest a text is drawn, in percent of its font's width: narrower
// still would be hard to read, and a text that needs more is clipped.
constexpr int kNarrowest = 75;

// A text that does not fit its place in its control's font is drawn in that
// font narrowed just enough: the same letters at the same height, condensed
// in steps of one percent. Where it fits (the window's own font, Tahoma,
// everywhere at every density) the font is left exactly as it is.
// `apply` hands the peer a font; `needed` measures in the font last handed.
template <typename Apply, typename Needed>
void FitNarrowed(TFontData font, int room, const Apply& apply, const Needed& needed) {
    apply(font);
    if (room <= 0) {
        return; // not placed yet
    }
    const int full = needed();
    if (full <= room) {
        return;
    }
    // The share of the room in what the whole needs is the most the text
    // may keep (marks and margins do not narrow with it); from there down.
    const int normal = font.Stretch;
    for (int stretch = std::clamp(100 * room / full, kNarrowest, 99);; --stretch) {
        font.Stretch = normal * stretch / 100;
        apply(font);
        if (stretch == kNarrowest || needed() <= room) {
            return;
        }
    }
}

// A frame's caption ends inside the frame.
void FitFrameCaption(backend::FramePeer& peer, const TFontData& font, int width) {
    FitNarrowed(
        font, width, [&peer](const TFontData& f) { peer.SetFont(f); },
        [&peer] { return peer.CaptionExtent(); });
}

} // namespace

// ---- TControl ----

TControl::TControl(TComponent* Owner, TWinControl* Parent) : TComponent(Owner), parent_(Parent) {
    if (parent_ != nullptr) {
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

TForm* TControl::Form() const {
    const TControl* c = this;
    while (c->parent_ != nullptr) {
        c = c->parent_;
    }
    return const_cast<TForm*>(dynamic_cast<const TForm*>(c));
}

const Scaling& TControl::Scale() const {
    static const Scaling design;
    const TForm* form = Form();
    return form != nullptr ? form->Scale() : design;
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

void TControl::Click() {
    if (OnClick) {
        const TForm::EventScope scope(Form());
        OnClick(this);
    }
}

void TControl::DblClick() {
    if (OnDblClick) {
        const TForm::EventScope scope(Form());
        OnDblClick(this);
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

bool TControl::KeyDown(TKey key, bool shift) {
    if (key == TKey::Tab) {
        if (TForm* form = Form()) {
            return form->SelectNext(this, !shift);
        }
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
    const TForm* form = Form();
    if (form == nullptr || form->Loading()) {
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

// ---- TLabel ----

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
    const TForm* form = Form();
    return form != nullptr ? form->LineHeight(Font().Data()) * lines_ : Height();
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

namespace {

// The words of `text` in as few lines as fit `room` when measured, a word
// that alone is wider than that on a line of its own.
template <typename Measure>
std::vector<String> BreakLines(const String& text, int room, const Measure& width) {
    std::vector<String> lines;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find(' ', start);
        if (end == String::npos) {
            end = text.size();
        }
        const String word = text.substr(start, end - start);
        if (!lines.empty() && width(lines.back() + ' ' + word) <= room) {
            lines.back() += ' ' + word;
        } else {
            lines.push_back(word);
        }
        start = end + 1;
    }
    return lines;
}

} // namespace

// The stored width is what the caption takes in the designed font; on this
// screen, in the font it really has, the label takes what its caption needs,
// so no desktop font substitution or hinting can cut it off. A caption that
// would then run past its parent's edge is narrowed to end inside it. A
// label its layout stretches, or one that wraps, keeps the width it is given
// and fits its caption there: a wrapping one in as many lines as it takes,
// each line narrowed where one word alone would not fit.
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
    if (wordWrap_ && room > 0) {
        LabelPeer().SetFont(font);
        lines = BreakLines(Caption(), room, [this](const String& text) {
            return LabelPeer().TextExtent(text).Width;
        });
    }
    auto widest = [this, &lines] {
        int width = 0;
        for (const String& line : lines) {
            width = std::max(width, LabelPeer().TextExtent(line).Width);
        }
        return width;
    };
    FitNarrowed(
        font, Caption().empty() ? 0 : room, [this](const TFontData& f) { LabelPeer().SetFont(f); },
        widest);
    String shown;
    for (const String& line : lines) {
        shown += (shown.empty() ? "" : "\n") + line;
    }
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

// ---- TGroupBox ----

TGroupBox::TGroupBox(TComponent* Owner, TWinControl* Parent) : TWinControl(Owner, Parent, false) {
    AttachPeer(backend::CreatePeer(*this));
}

void TGroupBox::CaptionChanged() {
    static_cast<backend::GroupBoxPeer&>(Peer()).SetCaption(Caption());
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

void TGroupBox::FitCaption() {
    FitFrameCaption(static_cast<backend::GroupBoxPeer&>(Peer()), Scale().Font(Font().Data()),
                    Scale().Rect(BoundsRect()).Width);
}

// ---- TRadioGroup ----

TRadioGroup::TRadioGroup(TComponent* Owner, TWinControl* Parent)
    : TWinControl(Owner, Parent, true) {
    AttachPeer(backend::CreatePeer(*this));
}

backend::RadioGroupPeer& TRadioGroup::GroupPeer() const {
    return static_cast<backend::RadioGroupPeer&>(Peer());
}

void TRadioGroup::PushState() {
    GroupPeer().SetItems(items_);
    GroupPeer().SetChecked(itemIndex_);
    GroupPeer().SetTabStop(TabStopItem());
}

void TRadioGroup::SetItems(std::vector<String> items) {
    items_ = std::move(items);
    itemIndex_ = -1;
    GroupPeer().SetItems(items_);
    GroupPeer().SetChecked(-1);
    GroupPeer().SetTabStop(TabStopItem());
    Arrange();
}

void TRadioGroup::SetItemIndex(int index) {
    if (index < -1 || index >= static_cast<int>(items_.size())) {
        index = -1;
    }
    if (index == itemIndex_) {
        return;
    }
    itemIndex_ = index;
    GroupPeer().SetChecked(index);
    GroupPeer().SetTabStop(TabStopItem());
    if (Owner() == nullptr || !Owner()->Loading()) {
        Click();
    }
}

int TRadioGroup::TabStopItem() const {
    if (items_.empty()) {
        return -1;
    }
    return std::max(itemIndex_, 0);
}

void TRadioGroup::SetColumns(int columns) {
    columns_ = std::max(columns, 1);
    Arrange();
}

// Rows of equal height from just below the caption line to just above the
// frame's bottom line, starting 8 pixels in and reaching the frame's right
// edge, or the next column's start; what the division leaves over is shared
// above and below.
std::vector<TRect> TRadioGroup::ItemRects() const {
    std::vector<TRect> rects;
    const int count = static_cast<int>(items_.size());
    if (count == 0) {
        return rects;
    }
    const Scaling& s = Scale();
    const TRect own = s.Rect(BoundsRect());
    const int top = GroupPeer().CaptionHeight() + s.Size(1);
    const int bottom = own.Height - s.Size(2);
    const int left = s.Size(8);
    const int right = own.Width - s.Size(2);
    const int columns = std::min(columns_, count);
    const int rows = (count + columns - 1) / columns;
    const int rowHeight = std::max(bottom - top, 0) / rows;
    const int columnWidth = std::max(right - left, 0) / columns;
    const int y = top + (bottom - top - rowHeight * rows) / 2;
    for (int i = 0; i < count; ++i) {
        const int column = i / rows;
        const int x = left + column * columnWidth;
        const int end = column == columns - 1 ? right : x + columnWidth;
        rects.push_back({x, y + (i % rows) * rowHeight, std::max(end - x, 0), rowHeight});
    }
    return rects;
}

// Each item in its row, and in a font that lets it fit there.
void TRadioGroup::Arrange() {
    const std::vector<TRect> rects = ItemRects();
    const TFontData font = Scale().Font(Font().Data());
    for (int i = 0; i < static_cast<int>(rects.size()); ++i) {
        const TRect& row = rects[static_cast<std::size_t>(i)];
        GroupPeer().SetItemBounds(i, row);
        FitNarrowed(
            font, row.Width, [this, i](const TFontData& f) { GroupPeer().SetItemFont(i, f); },
            [this, i] { return GroupPeer().ItemExtent(i); });
    }
}

void TRadioGroup::FitCaption() {
    FitFrameCaption(GroupPeer(), Scale().Font(Font().Data()), Scale().Rect(BoundsRect()).Width);
}

void TRadioGroup::SetFocus() {
    if (const int item = TabStopItem(); item >= 0) {
        GroupPeer().FocusItem(item);
    }
}

bool TRadioGroup::Focused() const {
    return GroupPeer().FocusedItem() >= 0;
}

// Down and Right to the next item, Up and Left to the one before, round at
// the ends; the focus goes with the choice.
bool TRadioGroup::KeyDown(TKey key, bool shift) {
    const int count = static_cast<int>(items_.size());
    int step = 0;
    switch (key) {
    case TKey::Down:
    case TKey::Right:
        step = 1;
        break;
    case TKey::Up:
    case TKey::Left:
        step = -1;
        break;
    default:
        return TWinControl::KeyDown(key, shift);
    }
    if (count == 0) {
        return false;
    }
    const int from = std::max(GroupPeer().FocusedItem(), 0);
    const int next = (from + step + count) % count;
    GroupPeer().FocusItem(next);
    SetItemIndex(next);
    return true;
}

void TRadioGroup::LoadSettings(const layout::Control& stored) {
    SetItems({stored.Items.begin(), stored.Items.end()});
    SetItemIndex(stored.ItemIndex);
    TWinControl::LoadSettings(stored);
}

void TRadioGroup::LoadPlace(const layout::Control& stored) {
    columns_ = std::max(stored.Columns, 1);
    TWinControl::LoadPlace(stored);
}

void TRadioGroup::CaptionChanged() {
    GroupPeer().SetCaption(Caption());
    FitCaption();
}

// FitCaption() hands the peer the frame's font, Arrange() the items'.
void TRadioGroup::FontChanged() {
    FitCaption();
    Arrange();
}

void TRadioGroup::BoundsChanged() {
    TWinControl::BoundsChanged();
    FitCaption();
    Arrange();
}

// ---- TLabeledEdit ----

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
    const TForm* form = Form();
    return form != nullptr ? form->LineHeight(Font().Data()) + 8 : Height();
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
    if (TForm* form = Form(); readOnly_ && form != nullptr && form->Showing()) {
        const String& label = editLabel_->Caption();
        form->Announce(label.empty() ? Caption() : label + ": " + Caption());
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
