// A radio group made of radio buttons: the group keeps the items and the
// choice, makes a button for each item, lays them out in its frame, keeps
// its single tab stop on the checked one and moves the choice with the
// arrow keys. The buttons report the user's picks back to it.

#include "RadioGroup.h"

#include "Layout.h"
#include "Scaling.h"

#include <algorithm>

namespace platform {

TRadioGroup::TRadioGroup(TComponent* Owner, TWinControl* Parent)
    : TGroupBox(Owner, Parent, TFrameKind::Choices, true) {}

void TRadioGroup::SetItems(std::vector<String> items) {
    for (TRadioButton* button : buttons_) {
        delete button;
    }
    buttons_.clear();
    items_ = std::move(items);
    itemIndex_ = -1;
    for (std::size_t i = 0; i < items_.size(); ++i) {
        auto* button = new TRadioButton(this, this);
        button->SetName(Name() + ".Item" + std::to_string(i));
        button->SetCaption(items_[i]);
        const int index = static_cast<int>(i);
        button->OnClick = [this, index](TObject*) { SetItemIndex(index); };
        buttons_.push_back(button);
    }
    UpdateButtons();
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
    UpdateButtons();
    if (Host() == nullptr || !Host()->LayoutLoading()) {
        Click();
    }
}

// The checked item's button is checked, and it alone is a tab stop.
void TRadioGroup::UpdateButtons() {
    const int tabStop = TabStopItem();
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        buttons_[i]->SetChecked(static_cast<int>(i) == itemIndex_);
        buttons_[i]->SetTabStop(static_cast<int>(i) == tabStop);
    }
}

int TRadioGroup::TabStopItem() const {
    if (items_.empty()) {
        return -1;
    }
    return std::max(itemIndex_, 0);
}

int TRadioGroup::FocusedItem() const {
    const auto at = std::find_if(buttons_.begin(), buttons_.end(),
                                 [](const TRadioButton* b) { return b->Focused(); });
    return at == buttons_.end() ? -1 : static_cast<int>(at - buttons_.begin());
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
    const int top = CaptionHeight() + s.Size(1);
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

// The rows share what the group's height leaves them, so each grows by
// what the tallest button lacks.
int TRadioGroup::AutoSizeHeight() const {
    const std::vector<TRect> rects = ItemRects();
    if (rects.empty()) {
        return Height();
    }
    const int row = MulDiv(rects.front().Height, Scaling::kDesignTextHeight, Scale().TextHeight);
    int tallest = 0;
    for (const TRadioButton* button : buttons_) {
        tallest = std::max(tallest, button->NeededHeight());
    }
    const int count = static_cast<int>(rects.size());
    const int columns = std::min(columns_, count);
    const int rows = (count + columns - 1) / columns;
    return Height() + rows * std::max(tallest - row, 0);
}

// Each item's button in its row, in the group's font; the button narrows
// its caption to fit the row, or breaks it into lines.
void TRadioGroup::Arrange() {
    const std::vector<TRect> rects = ItemRects();
    for (std::size_t i = 0; i < rects.size(); ++i) {
        buttons_[i]->Font().Assign(Font().Data());
        buttons_[i]->PlaceScaled(rects[i]);
    }
}

void TRadioGroup::SetFocus() {
    if (const int item = TabStopItem(); item >= 0) {
        buttons_[static_cast<std::size_t>(item)]->SetFocus();
    }
}

bool TRadioGroup::Focused() const {
    return FocusedItem() >= 0;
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
        return TGroupBox::KeyDown(key, shift);
    }
    if (count == 0) {
        return false;
    }
    const int from = std::max(FocusedItem(), 0);
    const int next = (from + step + count) % count;
    buttons_[static_cast<std::size_t>(next)]->SetFocus();
    SetItemIndex(next);
    return true;
}

void TRadioGroup::LoadSettings(const layout::Control& stored) {
    SetItems({stored.Items.begin(), stored.Items.end()});
    SetItemIndex(stored.ItemIndex);
    TGroupBox::LoadSettings(stored);
}

void TRadioGroup::LoadPlace(const layout::Control& stored) {
    columns_ = std::max(stored.Columns, 1);
    TGroupBox::LoadPlace(stored);
}

// The frame's caption is fitted first: the rows start below its line.
void TRadioGroup::FontChanged() {
    TGroupBox::FontChanged();
    Arrange();
}

void TRadioGroup::BoundsChanged() {
    TGroupBox::BoundsChanged();
    Arrange();
}

} // namespace platform
