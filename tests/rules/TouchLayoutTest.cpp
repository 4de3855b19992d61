// The calculator's touch layout: the places of the same window as the
// designed one, taken on a screen that gives it less than 480
// device-independent pixels across, with targets a finger can hit and text a
// phone can show; the places a touch layout states, over those of the
// designed layout; and the switch between the two layouts as the screen's
// room crosses that width, which keeps everything the user did. On the
// headless backend, whose fixed text metrics make every size exact.

#include "Forms.h"
#include "Headless.h"
#include "PriceModel.h"
#include "Unit1.h"
#include "Unit1Layout.h"

#include "TestForm.h"

#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <string_view>
#include <vector>

namespace platform {
void PrintTo(const TRect& r, std::ostream* out);
} // namespace platform

namespace {

using namespace platform;

// A frame with a list that the touch layout moves and one that it leaves,
// and a frame below that it does not name either. The moved list is named
// before its frame and anchored to both its sides: it must take its place
// after the frame has taken its own (the designed layout's order), or it
// would stretch by as much as the frame grew.
using Kind = layout::ControlKind;
constexpr std::array<std::string_view, 2> kItems{"A", "B"};
constexpr layout::Control kSheetControls[] = {
    {.Kind = Kind::GroupBox, .Name = "Frame", .Bounds = {8, 8, 284, 120}, .Caption = "Frame"},
    {.Kind = Kind::RadioGroup,
     .Name = "Moved",
     .Parent = "Frame",
     .Bounds = {8, 20, 120, 90},
     .Caption = "Moved",
     .Items = kItems,
     .ItemIndex = 1},
    {.Kind = Kind::RadioGroup,
     .Name = "Kept",
     .Parent = "Frame",
     .Bounds = {136, 20, 120, 90},
     .Caption = "Kept",
     .Items = kItems},
    {.Kind = Kind::GroupBox, .Name = "Below", .Bounds = {8, 136, 284, 56}, .Caption = "Below"},
};
const layout::Form kSheet =
    scenarios::TestForm("Sheet", 300, 200, kSheetControls, poDesktopCenter, {});
constexpr layout::Place kSheetPlaces[] = {
    {.Name = "Moved",
     .Bounds = {8, 20, 100, 60},
     .Anchors = {akLeft, akTop, akRight},
     .FontHeight = -16},
    {.Name = "Frame", .Bounds = {4, 4, 352, 200}},
};
const layout::Places kSheetTouch{.ClientWidth = 360, .ClientHeight = 400, .Controls = kSheetPlaces};

class Sheet : public TForm {
public:
    Sheet() : TForm(nullptr) { LoadLayout(kSheet, {}, &kSheetTouch); }
    const headless::Record& Of(std::string_view name) const {
        return name == Name() ? headless::RecordOf(*this)
                              : headless::RecordOf(*dynamic_cast<TControl*>(FindComponent(name)));
    }
};

TEST(TouchPlaces, MoveTheControlsTheyNameAndLeaveTheRestWhereTheyWere) {
    ASSERT_EQ(layout::ValidatePlaces(kSheet, kSheetTouch), std::vector<String>{});
    headless::SetWorkArea({0, 0, 360, 640}, {});
    Sheet sheet;
    struct Expected {
        const char* name;
        TRect touch;
        TRect designed;
    };
    const Expected places[] = {
        {"Sheet", {0, 0, 360, 400}, {0, 0, 300, 200}},
        {"Frame", {4, 4, 352, 200}, {8, 8, 284, 120}},
        {"Moved", {8, 20, 100, 60}, {8, 20, 120, 90}},
        {"Kept", {136, 20, 120, 90}, {136, 20, 120, 90}},
        {"Below", {8, 136, 284, 56}, {8, 136, 284, 56}},
    };
    for (const bool touch : {true, false, true}) {
        SCOPED_TRACE(touch ? "on a phone" : "on a desktop");
        headless::SetWorkArea({0, 0, touch ? 360 : 1280, touch ? 640 : 1024}, {});
        sheet.WorkAreaChanged();
        EXPECT_EQ(sheet.TouchLayoutInForce(), touch);
        for (const Expected& e : places) {
            EXPECT_EQ(sheet.Of(e.name).Bounds, touch ? e.touch : e.designed) << e.name;
        }
        EXPECT_EQ(sheet.Of("Moved").Font.Height, touch ? -16 : sheet.Of("Kept").Font.Height);
        // Texts and choices are the designed ones, in either layout.
        EXPECT_EQ(sheet.Of("Moved").Text, "Moved");
        EXPECT_EQ(dynamic_cast<const TRadioGroup*>(sheet.FindComponent("Moved"))->ItemIndex(), 1);
        EXPECT_TRUE(
            headless::ItemRecords(*dynamic_cast<const TRadioGroup*>(sheet.FindComponent("Moved")))
                .at(1)
                .Checked);
    }
    headless::SetWorkArea({0, 0, 1280, 1024}, {});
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
    static bool TouchLayoutInForce() { return Form1->TouchLayoutInForce(); }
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
