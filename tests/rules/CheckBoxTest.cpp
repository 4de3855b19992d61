// A check box, a control made of the seam's plain button and nothing else:
// a tab stop in its tab order, its caption fitted to its place, exactly as
// the headless backend's fixed metrics make it. (How it toggles and raises
// its click is a scenario, run on every backend: SmallWindowsTest.cpp.)

#include "Forms.h"
#include "Headless.h"

#include "TestForm.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

namespace {

using namespace platform;
using Kind = layout::ControlKind;

constexpr layout::Control BoxControls[] = {
    {.Kind = Kind::CheckBox,
     .Name = "Laminated",
     .Bounds = {8, 8, 120, 17},
     .Caption = "С ламинацией",
     .Checked = true,
     .TabOrder = 1},
    {.Kind = Kind::CheckBox,
     .Name = "Framed",
     .Bounds = {8, 30, 60, 17},
     .Caption = "В раме на заказ",
     .TabOrder = 0},
};

const layout::Form BoxLayout = scenarios::TestForm("Boxes", 200, 60, BoxControls);

class Boxes : public TForm {
public:
    Boxes() : TForm(nullptr) { LoadLayout(BoxLayout, {}); }
    TCheckBox& Get(std::string_view name) { return *dynamic_cast<TCheckBox*>(FindComponent(name)); }
};

TEST(CheckBox, IsATabStopInItsOrderAndFitsItsCaption) {
    Boxes form;
    form.Show();
    EXPECT_EQ(form.TabStops(),
              (std::vector<TControl*>{&form.Get("Framed"), &form.Get("Laminated")}));
    EXPECT_EQ(headless::FocusedControl(), &form.Get("Framed"));
    headless::PressKey(TKey::Tab);
    EXPECT_EQ(headless::FocusedControl(), &form.Get("Laminated"));
    // 15 characters of 6 pixels and a 13-pixel mark in 60, too wide even
    // at the narrowest (75 %): in lines at full width instead.
    EXPECT_EQ(headless::RecordOf(form.Get("Framed")).Text, "В раме\nна\nзаказ");
    EXPECT_EQ(headless::RecordOf(form.Get("Framed")).Font.Stretch, 100);
    EXPECT_EQ(headless::RecordOf(form.Get("Laminated")).Font.Stretch, 100);
}

} // namespace
