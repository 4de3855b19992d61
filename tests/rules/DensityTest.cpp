// The pixel-density rule and the fitted labels, as every backend receives
// them: read from what the headless backend's peers were told, with its
// fixed text metrics (a line of an E-pixel em is E × 13 / 11 high, each
// character (E + 1) / 2 wide).

#include "Headless.h"
#include "PriceModel.h"
#include "Unit1.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace platform {
void PrintTo(const TRect& r, std::ostream* out) {
    *out << "{" << r.Left << ", " << r.Top << ", " << r.Width << ", " << r.Height << "}";
}
} // namespace platform

namespace {

using namespace platform;

class Density : public ::testing::Test {
protected:
    void TearDown() override {
        delete Form1;
        Form1 = nullptr;
        headless::SetScreenDpi(96);
        headless::SetTextWidth(100);
    }
    void Create(int dpi) {
        headless::SetScreenDpi(dpi);
        pricing::ResetState();
        Application->CreateForm(Form1);
    }
};

// At each density: the font height the peers get, and where the material
// frame, its first and last items, the window and the first link stand.
TEST_F(Density, FontFollowsTheDensityAndEverythingElseTheTextHeight) {
    struct Row {
        int dpi;
        int fontHeight;
        TRect client;
        TRect materials;
        TRect firstItem;
        TRect lastItem;
        TRect link;
    };
    // 96 dpi: em 11, line 13: the stored sizes. 144 dpi: em 17 (16.5 rounded
    // away from zero), line 20, sizes × 20/13. 192 dpi: em 22, line 26, × 2.
    // Items: rows from a line and a pixel below the frame's top to two
    // pixels above its bottom, what is left over shared above and below.
    const Row rows[] = {
        {96,
         -11,
         {0, 0, 317, 310},
         {8, 8, 233, 161},
         {8, 14, 223, 24},
         {8, 134, 223, 24},
         {10, 17, 19 * 6, 13}},
        {144,
         -17,
         {0, 0, 488, 477},
         {12, 12, 358, 248},
         {12, 22, 343, 37},
         {12, 207, 343, 37},
         {15, 26, 19 * 9, 20}},
        {192,
         -22,
         {0, 0, 634, 620},
         {16, 16, 466, 322},
         {16, 29, 446, 48},
         {16, 269, 446, 48},
         {20, 34, 19 * 11, 26}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.dpi << " dpi");
        Create(r.dpi);
        const headless::Record& materials = headless::RecordOf(*Form1->RadioGroup1);
        EXPECT_EQ(headless::RecordOf(*Form1).Font.Height, r.fontHeight);
        EXPECT_EQ(materials.Font.Height, r.fontHeight);
        EXPECT_EQ(headless::RecordOf(*Form1).Bounds, r.client);
        EXPECT_EQ(materials.Bounds, r.materials);
        EXPECT_EQ(headless::ItemBounds(*Form1->RadioGroup1).front(), r.firstItem);
        EXPECT_EQ(headless::ItemBounds(*Form1->RadioGroup1).back(), r.lastItem);
        EXPECT_EQ(headless::RecordOf(*Form1->Label1).Bounds, r.link);
        // The control itself keeps the stored, 96-dpi bounds.
        EXPECT_EQ(Form1->RadioGroup1->BoundsRect(), (TRect{8, 8, 233, 161}));
        delete Form1;
        Form1 = nullptr;
    }
}

// The window moves to a denser screen: everything is handed over again.
TEST_F(Density, AChangeOfDensityRescalesTheWholeWindow) {
    Create(96);
    headless::SetScreenDpi(192);
    Form1->DensityChanged();
    EXPECT_EQ(headless::RecordOf(*Form1).Bounds, (TRect{0, 0, 634, 620}));
    EXPECT_EQ(headless::RecordOf(*Form1->LabeledEdit1).Bounds, (TRect{494, 296, 132, 42}));
    EXPECT_EQ(headless::RecordOf(Form1->LabeledEdit1->EditLabel()).Font.Height, -22);
    EXPECT_EQ(headless::ItemBounds(*Form1->RadioGroup2).at(2), (TRect{16, 106, 112, 38}));
}

// A label takes the width its caption needs in the font it has, whatever
// the stored width, and keeps it when the caption changes.
TEST_F(Density, LabelsAreFittedToTheirCaption) {
    Create(96);
    TLabel& label = *Form1->Label5;
    EXPECT_EQ(headless::RecordOf(label).Bounds, (TRect{10, 93, 31 * 6, 13}));
    label.SetCaption("Рамки");
    EXPECT_EQ(headless::RecordOf(label).Bounds, (TRect{10, 93, 5 * 6, 13}));
    label.Font().Assign({.Name = "Tahoma", .Height = -22});
    EXPECT_EQ(headless::RecordOf(label).Bounds, (TRect{10, 93, 5 * 11, 26}));
}

// In a font wider than the design's (a substitute for Tahoma, or strong
// hinting), each caption, item and label that would not fit its place is
// drawn narrowed, just enough: one percent wider would not fit. The rest
// keep the font as it is, as everything does in the design's own font.
TEST_F(Density, TextsTooWideForTheirPlaceAreNarrowedJustEnough) {
    struct Text {
        std::string what;
        TFontData font;
        int room;
        std::function<int(const TFontData&)> needed;
    };
    for (int width : {100, 130}) {
        SCOPED_TRACE(testing::Message() << "text " << width << "% wide");
        headless::SetTextWidth(width);
        Create(96);
        std::vector<Text> texts;
        for (const TWinControl* frame : {static_cast<TWinControl*>(Form1->RadioGroup1),
                                         static_cast<TWinControl*>(Form1->RadioGroup2),
                                         static_cast<TWinControl*>(Form1->GroupBox1)}) {
            const headless::Record& r = headless::RecordOf(*frame);
            texts.push_back({r.Text, r.Font, r.Bounds.Width, [r](const TFontData& f) {
                                 headless::Record narrowed = r;
                                 narrowed.Font = f;
                                 return headless::CaptionExtent(narrowed);
                             }});
            if (const auto* group = dynamic_cast<const TRadioGroup*>(frame)) {
                for (const headless::Record& item : headless::ItemRecords(*group)) {
                    texts.push_back(
                        {item.Text, item.Font, item.Bounds.Width, [item](const TFontData& f) {
                             headless::Record narrowed = item;
                             narrowed.Font = f;
                             return headless::ButtonExtent(narrowed);
                         }});
                }
            }
        }
        for (const TLabel* label : {Form1->Label1, Form1->Label2, Form1->Label3, Form1->Label4,
                                    Form1->Label5, Form1->Label6}) {
            const headless::Record& r = headless::RecordOf(*label);
            const int room = headless::RecordOf(*Form1->GroupBox1).Bounds.Width - r.Bounds.Left - 2;
            texts.push_back({r.Text, r.Font, room,
                             [r](const TFontData& f) { return headless::TextWidth(r.Text, f); }});
        }
        int narrowed = 0;
        for (const Text& t : texts) {
            SCOPED_TRACE(t.what);
            EXPECT_LE(t.needed(t.font), t.room);
            if (t.font.Stretch < 100) {
                ++narrowed;
                TFontData wider = t.font;
                ++wider.Stretch;
                EXPECT_GT(t.needed(wider), t.room);
            }
        }
        EXPECT_EQ(narrowed > 0, width > 100);
        delete Form1;
        Form1 = nullptr;
    }
}

} // namespace

// The window is centred, frame included, in the work area of its screen; a
// frame that comes only once the window is shown centres it once more, and
// never again after that.
TEST(Centring, TheWholeWindowInTheMiddleOfTheWorkArea) {
    headless::SetWorkArea({100, 40, 1280, 984}, {});
    pricing::ResetState();
    Application->CreateForm(Form1);
    Form1->Show();
    // 317 × 310 in 1280 × 984: 481.5 and 337 in, from the area's corner.
    EXPECT_EQ(headless::RecordOf(*Form1).Place, (TRect{100 + 481, 40 + 337, 0, 0}));

    // A title bar of 30 and borders of 4: the frame's middle goes to the
    // area's middle, the client area 13 lower than before.
    headless::SetWorkArea({100, 40, 1280, 984}, {4, 30, 4, 4});
    Form1->FrameKnown();
    EXPECT_EQ(headless::RecordOf(*Form1).Place, (TRect{100 + 481, 40 + 350, 0, 0}));

    headless::SetWorkArea({0, 0, 800, 600}, {4, 30, 4, 4});
    Form1->FrameKnown();
    Form1->Show();
    EXPECT_EQ(headless::RecordOf(*Form1).Place, (TRect{100 + 481, 40 + 350, 0, 0}));

    delete Form1;
    Form1 = nullptr;
    headless::SetWorkArea({0, 0, 1280, 1024}, {});
}
