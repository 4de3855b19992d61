// The stored layout of the calculator window: what it says, that it fits the
// form class, and that the touch layout's places fit it. Plain data: no
// window is made.

#include "Unit1.h"
#include "Unit1Layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string_view>
#include <vector>

using namespace platform;
using Kind = layout::ControlKind;

namespace {

// The window as the shop wants it, written out independently of the layout data.
struct Expected {
    const char* name;
    Kind kind;
    const char* parent;
    TRect bounds;
    const char* caption;
    int tabOrder;
};

const Expected kControls[] = {
    {"RadioGroup1", Kind::RadioGroup, "", {8, 8, 233, 161}, " МАТЕРИАЛ ИЗГОТОВЛЕНИЯ ", 0},
    {"RadioGroup2", Kind::RadioGroup, "", {247, 8, 66, 113}, " ФОРМАТ ", 1},
    {"LabeledEdit1", Kind::LabeledEdit, "", {247, 148, 66, 21}, "", 2},
    {"GroupBox1", Kind::GroupBox, "", {8, 175, 305, 130}, " ПОЛЕЗНЫЕ ССЫЛКИ ", 3},
    {"Label1", Kind::Label, "GroupBox1", {10, 17, 110, 13}, "Разработка плакатов", -1},
    {"Label2", Kind::Label, "GroupBox1", {10, 36, 122, 13}, "Изготовление плакатов", -1},
    {"Label3", Kind::Label, "GroupBox1", {10, 55, 137, 13}, "Прайс-лист [бланк-заявка]", -1},
    {"Label4", Kind::Label, "GroupBox1", {10, 74, 120, 13}, "Каталог плакатов [pdf]", -1},
    {"Label5", Kind::Label, "GroupBox1", {10, 93, 178, 13}, "Рамки и перекидные для плакатов", -1},
    {"Label6", Kind::Label, "GroupBox1", {10, 112, 93, 13}, "Интернет-магазин", -1},
};

TEST(StoredLayout, DescribesTheCalculatorWindow) {
    const layout::Form& form = Unit1Layout;
    EXPECT_EQ(form.Name, "Form1");
    EXPECT_EQ(form.Caption, "Калькулятор плакатов на заказ");
    EXPECT_EQ(form.ClientWidth, 317);
    EXPECT_EQ(form.ClientHeight, 310);
    EXPECT_EQ(form.BorderStyle, bsSingle);
    EXPECT_EQ(form.BorderIcons, (TBorderIcons{biSystemMenu, biMinimize}));
    EXPECT_EQ(form.Position, poDesktopCenter);
    EXPECT_EQ(form.Color, clBtnFace);
    EXPECT_EQ(form.Font, (TFontData{"Tahoma", -11, DEFAULT_CHARSET, clWindowText, {}}));
    EXPECT_EQ(form.OnCreate, "FormCreate");

    ASSERT_EQ(form.Controls.size(), std::size(kControls));
    for (std::size_t i = 0; i < std::size(kControls); ++i) {
        const Expected& want = kControls[i];
        const layout::Control& got = form.Controls[i];
        SCOPED_TRACE(want.name);
        EXPECT_EQ(got.Name, want.name);
        EXPECT_EQ(got.Kind, want.kind);
        EXPECT_EQ(got.Parent, want.parent);
        EXPECT_EQ(got.Bounds, want.bounds);
        EXPECT_EQ(got.Caption, want.caption);
        EXPECT_EQ(got.TabOrder, want.tabOrder);
        if (want.kind == Kind::Label) {
            EXPECT_EQ(got.Cursor, crHandPoint);
            EXPECT_EQ(got.OnClick, std::string(want.name) + "Click");
            EXPECT_EQ(got.OnMouseEnter, "Label1MouseEnter");
            EXPECT_EQ(got.OnMouseLeave, "Label1MouseLeave");
        }
    }
    const layout::Control& materials = form.Controls[0];
    const layout::Control& formats = form.Controls[1];
    const layout::Control& price = form.Controls[2];
    EXPECT_EQ(materials.ItemIndex, 0);
    EXPECT_EQ(materials.OnClick, "RadioGroup1Click");
    EXPECT_EQ(std::vector<std::string_view>(materials.Items.begin(), materials.Items.end()),
              (std::vector<std::string_view>{
                  "Бумага с ламинацией", "Самоклеющаяся пленка",
                  "Самоклеющаяся пленка с ламинацией", "Пластик (2мм) с ламинацией",
                  "Банерная ткань с 4 люверсами", "Банер на деревянной раме"}));
    EXPECT_EQ(formats.ItemIndex, 2);
    EXPECT_EQ(formats.OnClick, "RadioGroup2Click");
    EXPECT_EQ(std::vector<std::string_view>(formats.Items.begin(), formats.Items.end()),
              (std::vector<std::string_view>{"А4", "А3", "А2", "А1", "А0"}));
    EXPECT_TRUE(price.ReadOnly);
    EXPECT_EQ(price.EditLabelCaption, "Цена");
    EXPECT_EQ(price.EditLabelWidth, 26);
    EXPECT_EQ(price.EditLabelHeight, 13);
    EXPECT_EQ(price.LabelSpacing, 3);
}

TEST(StoredLayout, FitsThePublishedMembersOfTheFormClass) {
    EXPECT_EQ(layout::Validate(Unit1Layout, TForm1::PublishedMembers()), std::vector<String>{});
}

TEST(StoredLayout, EveryMismatchWithTheFormClassIsReported) {
    struct Breakage {
        const char* what;
        void (*apply)(std::vector<layout::Control>&, layout::Form&);
        const char* mentions;
    };
    const Breakage cases[] = {
        {"handler that does not exist", [](auto& c, auto&) { c[0].OnClick = "RadioGroup3Click"; },
         "RadioGroup3Click"},
        {"mouse handler that does not exist",
         [](auto& c, auto&) { c[5].OnMouseLeave = "Label2MouseLeave"; }, "Label2MouseLeave"},
        {"creation handler that does not exist", [](auto&, auto& f) { f.OnCreate = "FormShow"; },
         "FormShow"},
        {"field of the wrong kind", [](auto& c, auto&) { c[3].Kind = Kind::RadioGroup; },
         "GroupBox1"},
        {"field without its control", [](auto& c, auto&) { c.pop_back(); }, "Label6"},
        {"parent that is not a container", [](auto& c, auto&) { c[4].Parent = "LabeledEdit1"; },
         "LabeledEdit1"},
        {"name used twice", [](auto& c, auto&) { c[5].Name = "Label1"; }, "Label1"},
        {"item index outside the items", [](auto& c, auto&) { c[1].ItemIndex = 5; }, "RadioGroup2"},
    };
    for (const Breakage& b : cases) {
        SCOPED_TRACE(b.what);
        std::vector<layout::Control> controls(Unit1Layout.Controls.begin(),
                                              Unit1Layout.Controls.end());
        layout::Form form = Unit1Layout;
        b.apply(controls, form);
        form.Controls = controls;
        const std::vector<String> problems = layout::Validate(form, TForm1::PublishedMembers());
        ASSERT_FALSE(problems.empty());
        EXPECT_TRUE(std::any_of(problems.begin(), problems.end(), [&](const String& p) {
            return p.find(b.mentions) != String::npos;
        })) << problems.front();
    }
}

// The touch layout states places only (layout::Place holds nothing else):
// one for every control of the window, and none for a control it does not
// have.
TEST(StoredLayout, ItsTouchLayoutPlacesEveryControlOnce) {
    EXPECT_EQ(layout::ValidatePlaces(Unit1Layout, Unit1TouchLayout), std::vector<String>{});
    for (const layout::Control& c : Unit1Layout.Controls) {
        EXPECT_NE(layout::FindPlace(Unit1TouchLayout, c.Name), nullptr) << c.Name;
    }
}

TEST(StoredLayout, ATouchPlaceThatFitsNoControlIsReported) {
    struct Breakage {
        const char* what;
        std::string_view name;
        const char* mentions;
    };
    const Breakage cases[] = {
        {"a control the window does not have", "Label7", "Label7"},
        {"the form, which is no control of its own", "Form1", "Form1"},
        {"a control placed twice", "Label1", "Label1"},
        {"no name", "", "does not have"},
    };
    for (const Breakage& b : cases) {
        SCOPED_TRACE(b.what);
        std::vector<layout::Place> places(Unit1TouchLayout.Controls.begin(),
                                          Unit1TouchLayout.Controls.end());
        places.back().Name = b.name;
        layout::Places touch = Unit1TouchLayout;
        touch.Controls = places;
        const std::vector<String> problems = layout::ValidatePlaces(Unit1Layout, touch);
        ASSERT_EQ(problems.size(), 1U);
        EXPECT_NE(problems.front().find(b.mentions), String::npos) << problems.front();
    }
}

} // namespace

// What each border style and set of icons gives a window, on every backend.
TEST(WindowFrame, FollowsTheBorderStyleAndIcons) {
    const TBorderIcons all{biSystemMenu, biMinimize, biMaximize};
    struct Case {
        TBorderStyle style;
        TBorderIcons icons;
        TWindowFrame frame; // titled, dialog, resizable, menu, minimize, maximize
    } cases[] = {
        // The calculator: a fixed size, a system menu and a minimize box only.
        {bsSingle, {biSystemMenu, biMinimize}, {true, false, false, true, true, false}},
        {bsSingle, all, {true, false, false, true, true, false}},
        {bsSizeable, all, {true, false, true, true, true, true}},
        {bsSizeable, {biMinimize, biMaximize}, {true, false, true, false, false, false}},
        {bsDialog, all, {true, true, false, true, false, false}},
        {bsNone, all, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "style " << c.style);
        EXPECT_EQ(FrameOf(c.style, c.icons), c.frame);
    }
}
