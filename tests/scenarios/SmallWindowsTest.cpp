// Controls in small windows of the tests' own, on whichever backend this
// test program is built for: a check box as a user clicks, presses and tabs
// to it, and radio buttons whose captions are too wide for their rows,
// which break into lines and make their rows grow. Each window stands laid
// out whole (Placement.h) in the toolkit's own fonts.

#include "Driver.h"
#include "Placement.h"
#include "TestForm.h"

#include <gtest/gtest.h>

#include <array>
#include <string_view>

namespace scenarios {
namespace {

using Kind = layout::ControlKind;

// The second box is narrow: its caption takes lines, which its height holds.
constexpr layout::Control kBoxes[] = {
    {.Kind = Kind::CheckBox,
     .Name = "Laminated",
     .Bounds = {8, 8, 120, 17},
     .Caption = "С ламинацией",
     .Checked = true,
     .TabOrder = 1},
    {.Kind = Kind::CheckBox,
     .Name = "Framed",
     .Bounds = {8, 30, 60, 64},
     .Caption = "В раме на заказ",
     .TabOrder = 0},
};
const layout::Form kBoxesForm = TestForm("Boxes", 200, 100, kBoxes);

// Rows 190 across and 44 high: the first group's captions fit whole, or
// narrowed, or in two lines; the second's first takes three lines (or
// more: the toolkit's font decides), and its second breaks after hyphens.
constexpr std::array<std::string_view, 3> kTwoLines{
    "Бумага с ламинацией", "Пластик (2мм) с ламинацией", "Самоклеющаяся пленка с ламинацией"};
constexpr std::array<std::string_view, 2> kMoreLines{
    "Банерная ткань с 4 люверсами на деревянной раме", "Интернет-магазин-самоклеющейся-пленки"};
constexpr int kRow = 44;
constexpr layout::Control kGroups[] = {
    {.Kind = Kind::RadioGroup,
     .Name = "Two",
     .Bounds = {0, 0, 200, 20 + 3 * kRow + 2},
     .Align = alTop,
     .AutoSize = true,
     .FontHeight = -16,
     .Caption = "Two",
     .Items = kTwoLines},
    {.Kind = Kind::RadioGroup,
     .Name = "More",
     .Bounds = {0, 0, 200, 20 + 2 * kRow + 2},
     .Align = alTop,
     .AutoSize = true,
     .FontHeight = -16,
     .Caption = "More",
     .Items = kMoreLines},
};
const layout::Form kGroupsForm = TestForm("Groups", 200, 400, kGroups);

class Small : public TForm {
public:
    explicit Small(const layout::Form& stored) : TForm(nullptr) { LoadLayout(stored, {}); }
    template <typename T> T& Get(std::string_view name) {
        return *dynamic_cast<T*>(FindComponent(name));
    }
};

TEST(CheckBox, TogglesOnEachClickOrSpaceRaisesOneClickEachAndIsATabStopInItsOrder) {
    const auto driver = MakeDriver();
    Small form(kBoxesForm);
    auto& laminated = form.Get<TCheckBox>("Laminated");
    auto& framed = form.Get<TCheckBox>("Framed");
    int clicks = 0;
    laminated.OnClick = [&clicks](TObject*) { ++clicks; };
    driver->Show(form);
    EXPECT_TRUE(driver->Checked(laminated));
    EXPECT_FALSE(driver->Checked(framed));
    EXPECT_EQ(clicks, 0);
    ExpectLaidOut(*driver, form);

    EXPECT_EQ(driver->FocusedControl(), &framed);
    driver->Press(TKey::Tab);
    EXPECT_EQ(driver->FocusedControl(), &laminated);
    const bool shown[] = {false, true, false};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i == 1 ? "Space" : "a click");
        if (i == 1) {
            driver->Press(TKey::Space);
        } else {
            driver->Click(laminated);
        }
        EXPECT_EQ(laminated.Checked(), shown[i]);
        EXPECT_EQ(driver->Checked(laminated), shown[i]);
        EXPECT_EQ(clicks, i + 1);
        EXPECT_EQ(driver->FocusedControl(), &laminated);
    }
    laminated.SetChecked(true);
    EXPECT_TRUE(driver->Checked(laminated));
    EXPECT_EQ(clicks, 3); // the program's own change is not the user's
}

TEST(CaptionFit, ACaptionTooWideWrapsAndItsRowsGrowToHoldIt) {
    const auto driver = MakeDriver();
    Small form(kGroupsForm);
    driver->Show(form);
    ExpectLaidOut(*driver, form);
    const auto& two = form.Get<TRadioGroup>("Two");
    const auto& more = form.Get<TRadioGroup>("More");
    const TRect oneLine = driver->TextOf(*two.Buttons().front()).Text;
    EXPECT_GT(driver->TextOf(*two.Buttons().back()).Text.Height, oneLine.Height);
    EXPECT_GT(driver->TextOf(*more.Buttons().front()).Text.Height, 2 * oneLine.Height);
    // Rows of a group alike: the first group's as laid out, the second's grown.
    for (const TRadioGroup* group : {&two, &more}) {
        for (const TButtonControl* row : group->Buttons()) {
            EXPECT_EQ(driver->PlaceOf(*row).Height,
                      driver->PlaceOf(*group->Buttons().front()).Height)
                << What(*row);
        }
    }
    EXPECT_NEAR(driver->PlaceOf(*two.Buttons().front()).Height, kRow, 1);
    EXPECT_GT(driver->PlaceOf(*more.Buttons().front()).Height, kRow + 1);
}

} // namespace
} // namespace scenarios
