// The rules of a form designer's layout that place a control by its parent's
// size: aligned to the top, anchored to both sides, sized to its text, and a
// label wrapping its caption in the width it is given. First the rule alone,
// then a small window built from a stored layout on the headless backend,
// whose fixed text metrics (a line of an E-pixel em is E × 13 / 11 high,
// each character (E + 1) / 2 wide) make every place exact.

#include "Align.h"
#include "Forms.h"
#include "Headless.h"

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

TEST(AlignRules, EachChildStandsByItsRulesInItsParentsClientArea) {
    const TAnchors allSides{akLeft, akTop, akRight, akBottom};
    struct Case {
        const char* what;
        std::vector<AlignedChild> children;
        TSize client;
        std::vector<TRect> places;
        int stacked;
    };
    const Case cases[] = {
        {"aligned to the top: the full width less the margins, one below the other",
         {{{alTop, {}, {8, 8, 8, 0}}, {50, 70, 10, 50}, {}},
          {{alTop, {}, {8, 4, 8, 8}}, {0, 0, 0, 30}, {}}},
         {360, 500},
         {{8, 8, 344, 50}, {8, 62, 344, 30}},
         100},
        {"anchored left and right: wider with a wider parent",
         {{{alNone, {akLeft, akTop, akRight}}, {10, 17, 100, 13}, {200, 100}}},
         {300, 100},
         {{10, 17, 200, 13}},
         0},
        {"anchored left and right: narrower with a narrower parent, never below nothing",
         {{{alNone, {akLeft, akTop, akRight}}, {10, 17, 100, 13}, {200, 100}}},
         {100, 100},
         {{10, 17, 0, 13}},
         0},
        {"anchored to the right only: moved with the right edge",
         {{{alNone, {akTop, akRight}}, {150, 5, 40, 20}, {200, 100}}},
         {300, 100},
         {{250, 5, 40, 20}},
         0},
        {"anchored on every side: stretched both ways",
         {{{alNone, allSides}, {10, 10, 180, 80}, {200, 100}}},
         {260, 140},
         {{10, 10, 240, 120}},
         0},
        {"anchored left and top: stays where the layout put it",
         {{{}, {10, 10, 180, 80}, {200, 100}}},
         {260, 140},
         {{10, 10, 180, 80}},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const AlignResult result = AlignChildren(c.children, c.client);
        EXPECT_EQ(result.Places, c.places);
        EXPECT_EQ(result.StackedHeight, c.stacked);
    }
}

// Two to a line, each an equal share of the width between the spacings, the
// last of a line to the side spacing; a line as high as its tallest child.
TEST(AlignRules, ChildrenLinedUpInEqualShares) {
    const TChildSizing twoALine{.ControlsPerLine = 2,
                                .LeftRightSpacing = 8,
                                .TopBottomSpacing = 20,
                                .HorizontalSpacing = 8};
    const std::vector<int> heights{44, 44, 57, 44, 44};
    EXPECT_EQ(LineUpChildren(heights, twoALine, 348), (std::vector<TRect>{{8, 20, 162, 44},
                                                                          {178, 20, 162, 44},
                                                                          {8, 64, 162, 57},
                                                                          {178, 64, 162, 44},
                                                                          {8, 121, 162, 44}}));
    EXPECT_EQ(LineUpChildren(heights, twoALine, 309), (std::vector<TRect>{{8, 20, 142, 44},
                                                                          {158, 20, 143, 44},
                                                                          {8, 64, 142, 57},
                                                                          {158, 64, 143, 44},
                                                                          {8, 121, 142, 44}}));
    EXPECT_EQ(LineUpChildren(heights, TChildSizing{}, 348), std::vector<TRect>{});
}

// A window that takes the room's width and is as high as its controls: a
// row of five choices, a caption and a box sized to their text, a frame with
// a link stretched by its anchors and a label that wraps. Laid out for a
// window 216 wide; its frame for one 200 wide.
using Kind = layout::ControlKind;
constexpr std::array<std::string_view, 5> Letters{"A", "B", "C", "D", "E"};
constexpr layout::Control SheetControls[] = {
    {.Kind = Kind::RadioGroup,
     .Name = "Row",
     .Bounds = {8, 8, 200, 66},
     .Align = alTop,
     .Margins = {8, 8, 8, 0},
     .Columns = 5,
     .Caption = "Row",
     .Items = Letters,
     .ItemIndex = 0},
    {.Kind = Kind::Label,
     .Name = "Heading",
     .Bounds = {8, 0, 200, 13},
     .Align = alTop,
     .Margins = {8, 4, 8, 0},
     .AutoSize = true,
     .FontHeight = -16,
     .Caption = "Heading"},
    {.Kind = Kind::LabeledEdit,
     .Name = "Box",
     .Bounds = {8, 0, 200, 21},
     .Align = alTop,
     .Margins = {8, 30, 8, 0},
     .AutoSize = true,
     .FontHeight = -24,
     .EditLabelCaption = "Box",
     .EditLabelWidth = 30,
     .EditLabelHeight = 19},
    {.Kind = Kind::GroupBox,
     .Name = "Frame",
     .Bounds = {8, 0, 200, 100},
     .Align = alTop,
     .Margins = {8, 8, 8, 8},
     .Caption = "Frame"},
    {.Kind = Kind::Label,
     .Name = "Link",
     .Parent = "Frame",
     .Bounds = {8, 20, 184, 24},
     .Anchors = {akLeft, akTop, akRight},
     .Caption = "Link"},
    {.Kind = Kind::Label,
     .Name = "Wrapped",
     .Parent = "Frame",
     .Bounds = {8, 50, 80, 44},
     .WordWrap = true,
     .Caption = "Рамки и перекидные для плакатов"},
};

const layout::Form SheetLayout = [] {
    layout::Form form = scenarios::TestForm("Sheet", 216, 200, SheetControls, poDesktopCenter, {});
    form.Align = alTop;
    form.AutoSize = true;
    return form;
}();

class Sheet : public TForm {
public:
    Sheet() : TForm(nullptr) { LoadLayout(SheetLayout, {}); }
    TControl& Get(std::string_view name) {
        return name == Name() ? *this : *dynamic_cast<TControl*>(FindComponent(name));
    }
};

TEST(AlignRules, AWindowFillsTheRoomsWidthItsControlsFollowAndItTakesTheirHeight) {
    headless::SetWorkArea({0, 0, 360, 640}, {});
    Sheet sheet;
    auto placed = [&sheet](std::string_view name) {
        return headless::RecordOf(sheet.Get(name)).Bounds;
    };
    // 8 + 66, 4 + a 19-pixel line, 30 + a 28-pixel line and the 8 round it,
    // 8 + 100 + 8.
    EXPECT_EQ(placed("Sheet"), (TRect{0, 0, 360, 279}));
    EXPECT_EQ(placed("Row"), (TRect{8, 8, 344, 66}));
    EXPECT_EQ(placed("Heading"), (TRect{8, 78, 344, 19}));
    EXPECT_EQ(placed("Box"), (TRect{8, 127, 344, 36}));
    EXPECT_EQ(placed("Frame"), (TRect{8, 171, 344, 100}));
    EXPECT_EQ(placed("Link"), (TRect{8, 20, 328, 24}));

    // Five columns of one row below the 13-pixel caption, the last to the edge.
    const std::vector<TRect> items =
        headless::ItemBounds(dynamic_cast<const TRadioGroup&>(sheet.Get("Row")));
    EXPECT_EQ(items, (std::vector<TRect>{{8, 14, 66, 50},
                                         {74, 14, 66, 50},
                                         {140, 14, 66, 50},
                                         {206, 14, 66, 50},
                                         {272, 14, 70, 50}}));

    // Six-pixel letters in 80: as many words a line as fit, the box as given.
    const auto& wrapped = dynamic_cast<TLabel&>(sheet.Get("Wrapped"));
    EXPECT_EQ(wrapped.Caption(), "Рамки и перекидные для плакатов");
    EXPECT_EQ(headless::RecordOf(wrapped).Text, "Рамки и\nперекидные\nдля плакатов");
    EXPECT_EQ(placed("Wrapped"), (TRect{8, 50, 80, 44}));

    // A wider room: the window, its rows and the stretched link follow.
    headless::SetWorkArea({0, 0, 400, 640}, {});
    sheet.WorkAreaChanged();
    EXPECT_EQ(placed("Sheet"), (TRect{0, 0, 400, 279}));
    EXPECT_EQ(placed("Frame"), (TRect{8, 171, 384, 100}));
    EXPECT_EQ(placed("Link"), (TRect{8, 20, 368, 24}));
    headless::SetWorkArea({0, 0, 1280, 1024}, {});
}

} // namespace
