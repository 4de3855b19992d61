// The calculator's touch layout: the same window as the designed one, taken
// on a screen that gives it less than 480 device-independent pixels across,
// with targets a finger can hit and text a phone can show; and the switch
// between the two layouts as the screen's room crosses that width, which
// keeps everything the user did. On the headless backend, whose fixed text
// metrics make every size exact.

#include "Headless.h"
#include "PriceModel.h"
#include "Unit1.h"
#include "Unit1Layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

namespace platform {
void PrintTo(const TRect& r, std::ostream* out);
} // namespace platform

namespace {

using namespace platform;

TEST(TouchLayout, IsTheSameWindowLaidOutAnew) {
    EXPECT_EQ(layout::Validate(Unit1TouchLayout, TForm1::PublishedMembers()),
              std::vector<String>{});
    EXPECT_EQ(layout::ValidateAlternate(Unit1Layout, Unit1TouchLayout), std::vector<String>{});
}

TEST(TouchLayout, AnythingBeyondPlacesSizesAndFontsIsReported) {
    struct Change {
        const char* what;
        void (*apply)(std::vector<layout::Control>&, layout::Form&);
        const char* mentions;
    };
    const Change cases[] = {
        {"another caption", [](auto& c, auto&) { c[3].Caption = " ССЫЛКИ "; }, "GroupBox1"},
        {"another handler", [](auto& c, auto&) { c[4].OnClick = "Label2Click"; }, "Label1"},
        {"another stored choice", [](auto& c, auto&) { c[1].ItemIndex = 0; }, "RadioGroup2"},
        {"another tab order", [](auto& c, auto&) { c[2].TabOrder = 0; }, "LabeledEdit1"},
        {"controls in another order", [](auto& c, auto&) { std::swap(c[0], c[1]); }, "RadioGroup"},
        {"a control missing", [](auto& c, auto&) { c.pop_back(); }, "number of controls"},
        {"another window", [](auto&, auto& f) { f.Caption = "Калькулятор"; }, "Form1"},
    };
    for (const Change& change : cases) {
        SCOPED_TRACE(change.what);
        std::vector<layout::Control> controls(Unit1TouchLayout.Controls.begin(),
                                              Unit1TouchLayout.Controls.end());
        layout::Form form = Unit1TouchLayout;
        change.apply(controls, form);
        form.Controls = controls;
        const std::vector<String> problems = layout::ValidateAlternate(Unit1Layout, form);
        ASSERT_FALSE(problems.empty());
        EXPECT_TRUE(std::any_of(problems.begin(), problems.end(), [&](const String& p) {
            return p.find(change.mentions) != String::npos;
        })) << problems.front();
    }
}

class Touch : public ::testing::Test {
protected:
    void TearDown() override {
        delete Form1;
        Form1 = nullptr;
        headless::SetWorkArea({0, 0, 1280, 1024}, {});
        headless::SetScreenDpi(96);
    }
    static void Create(const TRect& screen, int dpi = 96) {
        headless::SetWorkArea(screen, {});
        headless::SetScreenDpi(dpi);
        pricing::ResetState();
        Application->CreateForm(Form1);
        Form1->Show();
    }
    static bool TouchLayoutInForce() { return Form1->LayoutInForce() == &Unit1TouchLayout; }
    static std::array<TLabel*, 6> Links() {
        return {Form1->Label1, Form1->Label2, Form1->Label3,
                Form1->Label4, Form1->Label5, Form1->Label6};
    }
};

// The room in device-independent pixels decides: the screen's width over
// its density. A desktop keeps the designed window at any density.
TEST_F(Touch, ChosenWhenTheScreenGivesLessThan480DeviceIndependentPixels) {
    struct Screen {
        int width;
        int dpi;
        bool touch;
    };
    const Screen screens[] = {
        {320, 96, true},    {360, 96, true},    {479, 96, true},   {480, 96, false},
        {720, 192, true},   {1080, 288, true},  {800, 144, false}, {1280, 96, false},
        {1920, 144, false}, {3840, 192, false},
    };
    for (const Screen& s : screens) {
        SCOPED_TRACE(testing::Message() << s.width << " pixels at " << s.dpi << " dpi");
        Create({0, 0, s.width, 2000}, s.dpi);
        EXPECT_EQ(TouchLayoutInForce(), s.touch);
        delete Form1;
        Form1 = nullptr;
    }
}

// On phones 360 and 320 across: the window takes the whole width and no
// more, fits 640 high, every radio row and link is at least 44 × 44 and
// every text at least 16 pixels.
TEST_F(Touch, FingerSizedTargetsAndPhoneSizedTextOnTheWholeWidth) {
    for (const int width : {360, 320}) {
        SCOPED_TRACE(testing::Message() << width << " pixels across");
        Create({0, 0, width, 640});
        ASSERT_TRUE(TouchLayoutInForce());
        const TRect window = headless::RecordOf(*Form1).Bounds;
        EXPECT_EQ(window.Width, width);
        EXPECT_LE(window.Height, 640);
        for (const TRadioGroup* group : {Form1->RadioGroup1, Form1->RadioGroup2}) {
            const headless::Record& r = headless::RecordOf(*group);
            EXPECT_LE(r.Bounds.Left + r.Bounds.Width, width) << group->Name();
            EXPECT_GE(-r.Font.Height, 16) << group->Name();
            for (const headless::Record& item : headless::ItemRecords(*group)) {
                EXPECT_GE(item.Bounds.Width, 44) << item.Text;
                EXPECT_GE(item.Bounds.Height, 44) << item.Text;
                EXPECT_GE(-item.Font.Height, 16) << item.Text;
            }
        }
        const headless::Record& frame = headless::RecordOf(*Form1->GroupBox1);
        EXPECT_GE(-frame.Font.Height, 16);
        for (const TLabel* link : Links()) {
            const headless::Record& r = headless::RecordOf(*link);
            EXPECT_GE(r.Bounds.Width, 44) << link->Name();
            // Inside the frame, and where a caption wraps to more lines than
            // a row of 44 holds, the row grows and the frame with it.
            EXPECT_LE(r.Bounds.Left + r.Bounds.Width, frame.Bounds.Width) << link->Name();
            EXPECT_LE(r.Bounds.Top + r.Bounds.Height, frame.Bounds.Height) << link->Name();
            EXPECT_GE(-r.Font.Height, 16) << link->Name();
        }
        const headless::Record& price = headless::RecordOf(*Form1->LabeledEdit1);
        EXPECT_GE(price.Bounds.Height, 44);
        EXPECT_GE(-headless::RecordOf(Form1->LabeledEdit1->EditLabel()).Font.Height, 16);
        delete Form1;
        Form1 = nullptr;
    }
}

// A phone turned, or a window narrowed past the width and back: the layout
// changes at once, and the choices, the price and the focus stay.
TEST_F(Touch, CrossingTheWidthSwitchesLayoutsAndKeepsChoicesPriceAndFocus) {
    Create({0, 0, 1280, 1024});
    ASSERT_FALSE(TouchLayoutInForce());
    headless::ClickItem(*Form1->RadioGroup1, 3);
    headless::ClickItem(*Form1->RadioGroup2, 4);
    headless::PressKey(TKey::Tab);
    ASSERT_EQ(headless::FocusedControl(), Form1->LabeledEdit1);
    ASSERT_EQ(Form1->LabeledEdit1->Text(), "1450");

    struct Turn {
        TRect screen;
        bool touch;
        TSize window;
    };
    const Turn turns[] = {
        {{0, 0, 360, 640}, true, {360, 622}},
        {{0, 0, 640, 360}, false, {317, 310}},
        {{0, 0, 320, 568}, true, {320, 635}},
        {{0, 0, 1280, 1024}, false, {317, 310}},
    };
    for (const Turn& t : turns) {
        SCOPED_TRACE(testing::Message() << t.screen.Width << " × " << t.screen.Height);
        headless::SetWorkArea(t.screen, {});
        Form1->WorkAreaChanged();
        EXPECT_EQ(TouchLayoutInForce(), t.touch);
        const TRect window = headless::RecordOf(*Form1).Bounds;
        EXPECT_EQ((TSize{window.Width, window.Height}), t.window);
        EXPECT_TRUE(headless::RecordOf(*Form1->RadioGroup1->Buttons().at(3)).Checked);
        EXPECT_TRUE(headless::RecordOf(*Form1->RadioGroup2->Buttons().at(4)).Checked);
        EXPECT_EQ(headless::RecordOf(*Form1->LabeledEdit1).Text, "1450");
        EXPECT_EQ(headless::FocusedControl(), Form1->LabeledEdit1);
    }
    // Back on the desktop, exactly the designed window.
    EXPECT_EQ(headless::RecordOf(*Form1->RadioGroup1).Bounds, (TRect{8, 8, 233, 161}));
    EXPECT_EQ(headless::RecordOf(*Form1->LabeledEdit1).Bounds, (TRect{247, 148, 66, 21}));
    EXPECT_EQ(headless::RecordOf(*Form1->Label5).Bounds, (TRect{10, 93, 186, 13}));
    EXPECT_EQ(headless::RecordOf(*Form1->Label5).Text, "Рамки и перекидные для плакатов");
    EXPECT_EQ(headless::RecordOf(*Form1->Label5).Font.Height, -11);
}

} // namespace
