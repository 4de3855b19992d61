// The form's one rule for Tab at the ends of its keyboard order, on the
// headless backend, which can make a window either way: a desktop window
// keeps the focus and goes round, a window inside a page (whose tab cycle
// is open) lets it go to its surroundings, and takes it back at its first
// tab stop with Tab and at its last with Shift+Tab. The scenarios walk the
// window as each backend makes it; this checks both kinds on one.

#include "Headless.h"
#include "PriceModel.h"
#include "Unit1.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace platform;

class TabCycle : public ::testing::Test {
protected:
    void TearDown() override {
        delete Form1;
        Form1 = nullptr;
        headless::SetTabCycleOpen(false);
    }
    void Create(bool open) {
        headless::SetTabCycleOpen(open);
        pricing::ResetState();
        Application->CreateForm(Form1);
        Form1->Show();
        stops = Form1->TabStops();
        ASSERT_EQ(stops.size(), 9u); // two groups, the price box, six links
    }
    std::vector<TControl*> stops;
};

TEST_F(TabCycle, AWindowThatKeepsTheFocusGoesRoundAtEitherEnd) {
    Create(false);
    EXPECT_FALSE(Form1->TabCycleOpen());
    EXPECT_TRUE(Form1->SelectNext(stops.back(), true));
    EXPECT_EQ(Form1->ActiveControl(), stops.front());
    EXPECT_TRUE(Form1->SelectNext(stops.front(), false));
    EXPECT_EQ(Form1->ActiveControl(), stops.back());
}

TEST_F(TabCycle, AnOpenCycleLetsTheFocusGoAtEitherEndAndTakesItBack) {
    Create(true);
    EXPECT_TRUE(Form1->TabCycleOpen());
    ASSERT_EQ(Form1->ActiveControl(), stops.front());

    // Within the order Tab moves as in any window.
    EXPECT_TRUE(Form1->SelectNext(stops[0], true));
    EXPECT_EQ(Form1->ActiveControl(), stops[1]);
    EXPECT_TRUE(Form1->SelectNext(stops[1], false));
    EXPECT_EQ(Form1->ActiveControl(), stops[0]);

    // At the ends the form moves nothing and says so, leaving the key to
    // the surroundings.
    EXPECT_FALSE(Form1->SelectNext(stops.front(), false));
    EXPECT_EQ(Form1->ActiveControl(), stops.front());
    Form1->Label6->SetFocus();
    EXPECT_FALSE(Form1->SelectNext(stops.back(), true));
    EXPECT_EQ(headless::FocusedControl(), Form1->Label6);

    // From outside, Tab enters at the first stop and Shift+Tab at the last.
    EXPECT_TRUE(Form1->SelectNext(nullptr, true));
    EXPECT_EQ(Form1->ActiveControl(), stops.front());
    EXPECT_TRUE(Form1->SelectNext(nullptr, false));
    EXPECT_EQ(Form1->ActiveControl(), stops.back());
}

// The same by the keys, as the backend plays them: out at either end,
// the focus on nothing of the window, and in again.
TEST_F(TabCycle, KeysLeaveAnOpenCycleAndComeBack) {
    Create(true);
    headless::PressKey(TKey::Tab, true);
    EXPECT_EQ(headless::FocusedControl(), nullptr);
    headless::PressKey(TKey::Tab, true);
    EXPECT_EQ(headless::FocusedControl(), Form1->Label6);
    headless::PressKey(TKey::Tab);
    EXPECT_EQ(headless::FocusedControl(), nullptr);
    headless::PressKey(TKey::Tab);
    EXPECT_EQ(headless::FocusedControl(), Form1->RadioGroup1->Buttons().at(0));
}

} // namespace
