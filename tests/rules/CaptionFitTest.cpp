// How a radio button fits its caption to its row: whole where it fits,
// narrowed where that is enough, and where even the narrowest is too wide
// broken at its spaces into lines, as a wrapping label breaks its caption;
// a group's rows hold two lines as they are and grow, all alike, only for
// a caption that takes more. A word too wide even at the narrowest breaks
// after its hyphens, in a button as in a wrapping label. On the headless
// backend, whose fixed metrics make every width exact: at 16 pixels a
// character is 8 across, a line 19 high, and the mark with its gap a line's
// height.

#include "Forms.h"
#include "Headless.h"

#include "TestForm.h"

#include <gtest/gtest.h>

#include <array>
#include <string_view>

namespace {

using namespace platform;
using Kind = layout::ControlKind;

// Rows 190 across (the group's 200 less its edges), 44 high.
constexpr std::array<std::string_view, 4> kTwoLines{
    "Бумага с ламинацией",               // 19 characters: 152 and the mark in 190
    "Пластик (2мм) с ламинацией",        // 26: fits at 82 %
    "Самоклеющаяся пленка с ламинацией", // 33: too wide even at 75 %
    "Самоклеющаяся_пленка_с_ламинацией", // no space to break at: cut at 75 %
};
constexpr std::array<std::string_view, 2> kThreeLines{
    "Банерная ткань с 4 люверсами на деревянной раме",
    "Интернет-магазин-самоклеющейся-пленки",
};

constexpr int kRow = 44;
constexpr layout::Control kGroups[] = {
    {.Kind = Kind::RadioGroup,
     .Name = "Two",
     .Bounds = {0, 0, 200, 20 + 4 * kRow + 2},
     .Align = alTop,
     .AutoSize = true,
     .FontHeight = -16,
     .Caption = "Two",
     .Items = kTwoLines},
    {.Kind = Kind::RadioGroup,
     .Name = "Three",
     .Bounds = {0, 0, 200, 20 + 2 * kRow + 2},
     .Align = alTop,
     .AutoSize = true,
     .FontHeight = -16,
     .Caption = "Three",
     .Items = kThreeLines},
    // 16 characters in 80: no room for them even at 75 %.
    {.Kind = Kind::Label,
     .Name = "Link",
     .Bounds = {0, 300, 80, 19},
     .FontHeight = -16,
     .WordWrap = true,
     .Caption = "Интернет-магазин"},
};

const layout::Form kGroupsForm = scenarios::TestForm("Groups", 200, 400, kGroups);

class Groups : public TForm {
public:
    Groups() : TForm(nullptr) { LoadLayout(kGroupsForm, {}); }
};

TEST(CaptionFit, ACaptionTooWideEvenNarrowedWrapsAtItsSpacesAndOnlyMoreThanTwoLinesGrowTheRows) {
    Groups form;
    form.Show();
    const auto& two = *dynamic_cast<TRadioGroup*>(form.FindComponent("Two"));
    const auto& three = *dynamic_cast<TRadioGroup*>(form.FindComponent("Three"));
    struct Expected {
        const TRadioGroup& group;
        int item;
        const char* shown;
        int stretch;
        bool whole = true; // inside its row
    };
    const Expected fits[] = {
        {two, 0, "Бумага с ламинацией", 100},
        {two, 1, "Пластик (2мм) с ламинацией", 82},
        {two, 2, "Самоклеющаяся пленка\nс ламинацией", 100},
        {two, 3, "Самоклеющаяся_пленка_с_ламинацией", 75, false},
        {three, 0, "Банерная ткань с 4\nлюверсами на\nдеревянной раме", 100},
        {three, 1, "Интернет-магазин-\nсамоклеющейся-пленки", 100},
    };
    for (const Expected& e : fits) {
        const headless::Record& shown =
            headless::RecordOf(*e.group.Buttons().at(static_cast<std::size_t>(e.item)));
        EXPECT_EQ(shown.Text, e.shown) << e.group.Name() << " " << e.item;
        EXPECT_EQ(shown.Font.Stretch, e.stretch) << e.group.Name() << " " << e.item;
        EXPECT_EQ(headless::ButtonExtent(shown) <= 190, e.whole) << e.shown;
    }
    // Two lines (38) in rows of 44 as laid out; three (57) grow both rows
    // of their group to 57.
    EXPECT_EQ(headless::RecordOf(two).Bounds.Height, 20 + 4 * kRow + 2);
    EXPECT_EQ(headless::ItemBounds(two).at(0).Height, kRow);
    EXPECT_EQ(headless::RecordOf(three).Bounds.Height, 20 + 2 * 57 + 2);
    for (const TRect& row : headless::ItemBounds(three)) {
        EXPECT_EQ(row.Height, 57);
    }
    const headless::Record& link =
        headless::RecordOf(*dynamic_cast<TControl*>(form.FindComponent("Link")));
    EXPECT_EQ(link.Text, "Интернет-\nмагазин");
    EXPECT_EQ(link.Font.Stretch, 100);
}

} // namespace
