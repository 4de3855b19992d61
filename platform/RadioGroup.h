#pragma once

// A radio group: a frame of radio buttons, one choice among its items.

#include "ButtonControl.h"
#include "GroupBox.h"

namespace platform {

// A framed list of mutually exclusive choices: a frame holding a radio
// button for each item, which the group makes, places (in columns, spread
// evenly over the frame below its caption, each item taking its whole row),
// checks and moves between. The group is one tab stop, on its checked item
// (the first when none is), and the arrow keys move the choice round the
// list.
class TRadioGroup : public TGroupBox {
public:
    TRadioGroup(TComponent* Owner, TWinControl* Parent);

    const std::vector<String>& Items() const { return items_; }
    void SetItems(std::vector<String> items);

    // -1 when nothing is selected. A change made while the layout loads
    // raises no click; any other change raises exactly one.
    int ItemIndex() const { return itemIndex_; }
    void SetItemIndex(int index);

    // The radio button of each item, in item order.
    const std::vector<TRadioButton*>& Buttons() const { return buttons_; }
    // The item whose button has the keyboard focus, or -1.
    int FocusedItem() const;

    // The item that holds the group's tab stop and takes the focus.
    int TabStopItem() const;
    // The items stand in this many columns, filled top to bottom and then
    // left to right.
    int Columns() const { return columns_; }
    void SetColumns(int columns);

    // Where each item stands inside the group, in the backend's pixels.
    std::vector<TRect> ItemRects() const;

    // As tall as its layout says, or taller where a button's caption takes
    // more lines than its row holds: every row then as tall as that one.
    int AutoSizeHeight() const override;

    void SetFocus() override;
    bool Focused() const override;
    bool KeyDown(TKey key, bool shift) override;
    void LoadSettings(const layout::Control& stored) override;
    void LoadPlace(const layout::Control& stored) override;

protected:
    void FontChanged() override;
    void BoundsChanged() override;

private:
    void Arrange();
    void UpdateButtons();

    std::vector<String> items_;
    std::vector<TRadioButton*> buttons_; // owned by the group, as its components
    int itemIndex_ = -1;
    int columns_ = 1;
};

} // namespace platform
