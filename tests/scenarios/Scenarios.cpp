// The calculator window as a user meets it, played on whichever backend this
// test program is built for: first appearance, its frame and place, choosing
// with the mouse and the keyboard, what a screen reader hears, the focus
// order, the price box, the links under the mouse and from the keyboard,
// minimizing and restoring.

#include "Driver.h"
#include "LinkPanel.h"
#include "Placement.h"
#include "PriceModel.h"
#include "Shell.h"
#include "Unit1.h"
#include "Unit1Layout.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace scenarios {
namespace {

// Counts the click events a radio group raises, passing them on.
struct ClickCounter {
    explicit ClickCounter(TRadioGroup* group) : original(group->OnClick) {
        group->OnClick = [this](TObject* sender) {
            ++count;
            original(sender);
        };
    }
    TNotifyEvent original;
    int count = 0;
};

class Window : public ::testing::Test {
protected:
    void SetUp() override {
        pricing::ResetState();
        Application->CreateForm(Form1);
        materialClicks = std::make_unique<ClickCounter>(Form1->RadioGroup1);
        formatClicks = std::make_unique<ClickCounter>(Form1->RadioGroup2);
        driver->Show(*Form1);
        SetShellOpener([this](const ShellRequest& r) -> std::intptr_t {
            requests.push_back(r);
            return 2; // as when no program is registered: the window must not care
        });
    }
    void TearDown() override {
        SetShellOpener({});
        delete Form1;
        Form1 = nullptr;
    }

    TRadioGroup& Group(int group) const {
        return group == 1 ? *Form1->RadioGroup1 : *Form1->RadioGroup2;
    }
    std::string Price() const { return driver->Text(*Form1->LabeledEdit1); }
    // The designed 317 × 310; on a phone's screen the touch layout's whole
    // width and the height its controls take there (on the narrower phone
    // two link captions wrap to a second line).
    // In the screen's pixels: the stored size, scaled by the density rule.
    static TSize LaidOutSize() {
        if (!Form1->TouchLayoutInForce()) {
            const Scaling& scale = Form1->Scale();
            return {scale.Size(317), scale.Size(310)};
        }
        return {OnAPhone(), OnAPhone() < 360 ? 635 : 622};
    }
    std::array<TLabel*, 6> Links() const {
        return {Form1->Label1, Form1->Label2, Form1->Label3,
                Form1->Label4, Form1->Label5, Form1->Label6};
    }
    // Where the focus is, by name and for a radio group its item's caption.
    std::string FocusName() const {
        int item = -1;
        const TControl* c = driver->Focus(&item);
        if (c == nullptr) {
            return "(none)";
        }
        if (const auto* g = dynamic_cast<const TRadioGroup*>(c); g != nullptr && item >= 0) {
            return g->Items().at(static_cast<std::size_t>(item));
        }
        return c->Name();
    }
    std::vector<std::string> Walk(bool shift, int steps) {
        std::vector<std::string> visited;
        for (int i = 0; i < steps; ++i) {
            driver->Press(TKey::Tab, shift);
            visited.push_back(FocusName());
        }
        return visited;
    }

    std::unique_ptr<Driver> driver = MakeDriver();
    std::unique_ptr<ClickCounter> materialClicks;
    std::unique_ptr<ClickCounter> formatClicks;
    std::vector<ShellRequest> requests;
};

const Looks kHovered{clBlue, true};
const Looks kLeft{clBlack, false};

TEST_F(Window, FirstAppearsWithPaperA2Price125AndTheFocusOnPaper) {
    EXPECT_EQ(Price(), "125");
    EXPECT_EQ(driver->CheckedItem(*Form1->RadioGroup1), 0);
    EXPECT_EQ(driver->CheckedItem(*Form1->RadioGroup2), 2);
    EXPECT_EQ(Form1->RadioGroup1->ItemIndex(), 0);
    EXPECT_EQ(Form1->RadioGroup2->ItemIndex(), 2);
    EXPECT_EQ(FocusName(), "Бумага с ламинацией");
    EXPECT_EQ(Form1->TouchLayoutInForce(), OnAPhone() > 0);
    EXPECT_EQ(driver->ClientSize(*Form1), LaidOutSize());
    for (TLabel* link : Links()) {
        EXPECT_EQ(driver->LooksOf(*link).Underline, false) << link->Name();
    }
}

// A desktop window of a fixed size: a title bar with a minimize box but no
// maximize box, and edges that do not drag; centred with its frame in the
// work area of its screen, or on a phone at the top of it.
TEST_F(Window, StandsCentredInAFrameOfAFixedSize) {
    if (driver->InPage()) {
        GTEST_SKIP()
            << "a window in a page has no frame nor place of its own: the page lays it out";
    }
    const TWindowFrame frame = driver->FrameOf(*Form1);
    EXPECT_TRUE(frame.Titled);
    EXPECT_FALSE(frame.Resizable);
    EXPECT_TRUE(frame.MinimizeBox);
    EXPECT_FALSE(frame.MaximizeBox);
    const TRect outer = driver->OuterRect(*Form1);
    const TRect area = driver->WorkArea(*Form1);
    if (OnAPhone() > 0) {
        EXPECT_EQ(outer.Left, area.Left);
        EXPECT_EQ(outer.Top, area.Top);
        return;
    }
    // What the halving leaves over goes to the right and the bottom.
    const int spareWidth = area.Width - outer.Width - 2 * (outer.Left - area.Left);
    const int spareHeight = area.Height - outer.Height - 2 * (outer.Top - area.Top);
    EXPECT_TRUE(spareWidth == 0 || spareWidth == 1) << outer.Left << " in " << area.Width;
    EXPECT_TRUE(spareHeight == 0 || spareHeight == 1) << outer.Top << " in " << area.Height;
}

// One density rule on every backend, applied once, in the screen's own
// pixels: the font follows the density, every position and size the height
// a line of that font has there. No backend scales the window again on its
// own (a page is laid out in CSS pixels, which the browser scales).
TEST_F(Window, FollowsTheScreensDensity) {
    const Scaling& scale = Form1->Scale();
    EXPECT_EQ(scale.Dpi, Density());
    EXPECT_EQ(scale.Font(Form1->Font().Data()).Height, MulDiv(-11, Density(), 96));
    if (Density() > 96) {
        EXPECT_GT(scale.TextHeight, Scaling::kDesignTextHeight);
    }
    const TSize client = driver->ClientSize(*Form1);
    EXPECT_EQ(client, LaidOutSize());
    std::printf("at %d dpi: font %d px, line %d px, client area %d x %d\n", Density(),
                -scale.Font(Form1->Font().Data()).Height, scale.TextHeight, client.Width,
                client.Height);
}

// Every control stands whole in its parent's client area, a frame's below
// its caption, and apart from the others; every caption, item and label
// shows whole, and so does the price box's widest text. On a phone every
// radio row and link is a finger's target, 44 across and high at least.
// ctest runs this in fonts wider than Tahoma too (Qt's .hintfull and
// .without_tahoma).
TEST_F(Window, EveryControlAndTextStandsWholeInItsPlace) {
    for (const auto& [material, price] : {std::pair{0, "НЕТ"}, {5, "1700"}, {3, "1450"}}) {
        SCOPED_TRACE(price);
        driver->ClickItem(Group(2), 4);
        driver->ClickItem(Group(1), material);
        ASSERT_EQ(Price(), price);
        ExpectLaidOut(*driver, *Form1);
    }
    if (Form1->TouchLayoutInForce()) {
        const std::array<TLabel*, 6> links = Links();
        std::vector<const TControl*> targets(links.begin(), links.end());
        for (const TRadioGroup* group : {Form1->RadioGroup1, Form1->RadioGroup2}) {
            targets.insert(targets.end(), group->Buttons().begin(), group->Buttons().end());
        }
        for (const TControl* target : targets) {
            const TRect place = driver->PlaceOf(*target);
            EXPECT_GE(place.Width, 44) << What(*target);
            EXPECT_GE(place.Height, 44) << What(*target);
        }
    }
}

// Each control keeps its stored place relative to the others, scaled by
// the density rule (a label takes the width its caption needs).
TEST_F(Window, EveryControlKeepsItsDesignedPlaceScaledByTheDensity) {
    if (Form1->TouchLayoutInForce()) {
        GTEST_SKIP() << "the touch layout places by its own rules (checked above, whole and apart)";
    }
    const Scaling& scale = Form1->Scale();
    for (const layout::Control& stored : Unit1Layout.Controls) {
        SCOPED_TRACE(std::string(stored.Name));
        TRect expected = scale.Rect(stored.Bounds);
        if (!stored.Parent.empty()) {
            const TRect parent = driver->PlaceOf(
                *dynamic_cast<const TControl*>(Form1->FindComponent(stored.Parent)));
            expected.Left += parent.Left;
            expected.Top += parent.Top;
        }
        const TRect place =
            driver->PlaceOf(*dynamic_cast<const TControl*>(Form1->FindComponent(stored.Name)));
        EXPECT_NEAR(place.Left, expected.Left, 1);
        EXPECT_NEAR(place.Top, expected.Top, 1);
        EXPECT_NEAR(place.Height, expected.Height, 1);
        if (stored.Kind != layout::ControlKind::Label) {
            EXPECT_NEAR(place.Width, expected.Width, 1);
        }
    }
}

// Each step: a click on one item (on its caption or at the far end of its
// row); the group's click count and the price after it.
TEST_F(Window, EachNewChoiceRaisesOneClickAndShowsItsPriceAtOnce) {
    using Spot = Driver::Spot;
    struct Step {
        int group;
        int index;
        Spot spot;
        const char* price;
    };
    const Step steps[] = {
        {2, 4, Spot::Caption, "НЕТ"}, // laminated paper is not made in A0
        {1, 1, Spot::Caption, "650"}, // film, A0 still selected
        {2, 0, Spot::RowEnd, "88"},   {1, 5, Spot::RowEnd, "294"},   {2, 1, Spot::Caption, "388"},
        {1, 2, Spot::RowEnd, "162"},  {2, 3, Spot::RowEnd, "500"},   {1, 0, Spot::Caption, "200"},
        {2, 4, Spot::RowEnd, "НЕТ"},  {2, 3, Spot::Caption, "200"},  {1, 3, Spot::RowEnd, "750"},
        {1, 4, Spot::Caption, "550"}, {2, 4, Spot::Caption, "1000"}, {1, 3, Spot::RowEnd, "1450"},
        {2, 0, Spot::Caption, "138"}, {1, 0, Spot::RowEnd, "69"},    {2, 2, Spot::Caption, "125"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << "group " << s.group << ", item " << s.index);
        const int materialsBefore = materialClicks->count;
        const int formatsBefore = formatClicks->count;
        driver->ClickItem(Group(s.group), s.index, s.spot);
        EXPECT_EQ(Group(s.group).ItemIndex(), s.index);
        EXPECT_EQ(driver->CheckedItem(Group(s.group)), s.index);
        EXPECT_EQ(Price(), s.price);
        EXPECT_EQ(materialClicks->count - materialsBefore, s.group == 1 ? 1 : 0);
        EXPECT_EQ(formatClicks->count - formatsBefore, s.group == 2 ? 1 : 0);
    }
}

// What a screen reader hears: each new price once, with the price box's
// caption, whichever way the choice was made; nothing while the window
// starts, nor for a choice that changes nothing, nor for a link. Paper in
// A0 sets a price and then the word for not offered within one handler:
// only that word is said.
TEST_F(Window, EachNewPriceIsSaidOnceWithTheBoxsCaption) {
    EXPECT_EQ(driver->Announced(), std::vector<String>{});
    enum class Act { Click, Down, Link };
    struct Step {
        Act act;
        int group; // 1: materials, 2: formats
        int index;
        const char* said; // nullptr: nothing
    };
    const Step steps[] = {
        {Act::Click, 1, 3, "Цена: 400"}, {Act::Click, 1, 3, nullptr},
        {Act::Click, 1, 0, "Цена: 125"}, {Act::Click, 2, 4, "Цена: НЕТ"},
        {Act::Click, 2, 4, nullptr},     {Act::Click, 1, 1, "Цена: 650"},
        {Act::Down, 1, 2, "Цена: 950"},  {Act::Link, 0, 0, nullptr},
    };
    std::vector<String> expected;
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << "group " << s.group << ", item " << s.index);
        switch (s.act) {
        case Act::Click:
            driver->ClickItem(Group(s.group), s.index);
            break;
        case Act::Down:
            Group(s.group).SetFocus();
            driver->Press(TKey::Down);
            break;
        case Act::Link:
            driver->Click(*Form1->Label1);
            break;
        }
        if (s.said != nullptr) {
            expected.push_back(s.said);
            EXPECT_EQ(Group(s.group).ItemIndex(), s.index);
            EXPECT_EQ(driver->Focus(), &Group(s.group));
        }
        EXPECT_EQ(driver->Announced(), expected);
    }
}

TEST_F(Window, ChoosingTheSelectedItemAgainRaisesNothing) {
    driver->ClickItem(Group(1), 3);
    const int before = materialClicks->count;
    driver->ClickItem(Group(1), 3);
    driver->ClickItem(Group(1), 3, Driver::Spot::RowEnd);
    driver->Press(TKey::Space);
    driver->ClickItem(Group(2), 2);
    EXPECT_EQ(materialClicks->count, before);
    EXPECT_EQ(formatClicks->count, 0);
    EXPECT_EQ(Price(), "400");
}

// Down and Right go to the next item, Up and Left to the one before, round
// the ends; the focus and the price follow every move.
TEST_F(Window, ArrowKeysMoveTheChoiceWithinTheGroup) {
    struct Press {
        int group;
        TKey key;
        int index;
        const char* price;
    };
    const Press presses[] = {
        {1, TKey::Down, 1, "200"}, {1, TKey::Right, 2, "275"}, {1, TKey::Up, 1, "200"},
        {1, TKey::Left, 0, "125"}, {1, TKey::Up, 5, "575"},    {1, TKey::Down, 0, "125"},
        {2, TKey::Down, 3, "200"}, {2, TKey::Down, 4, "НЕТ"},  {2, TKey::Right, 0, "69"},
        {2, TKey::Left, 4, "НЕТ"}, {2, TKey::Up, 3, "200"},
    };
    driver->Press(TKey::Tab, true); // to the links' end, or out of the window…
    driver->Press(TKey::Tab);       // …and round to the materials
    ASSERT_EQ(FocusName(), "Бумага с ламинацией");
    for (const Press& p : presses) {
        SCOPED_TRACE(testing::Message()
                     << "group " << p.group << ", key " << static_cast<int>(p.key));
        if (p.group == 2 && driver->Focus() != Form1->RadioGroup2) {
            driver->Press(TKey::Tab);
        }
        const int materialsBefore = materialClicks->count;
        const int formatsBefore = formatClicks->count;
        driver->Press(p.key);
        EXPECT_EQ(Group(p.group).ItemIndex(), p.index);
        EXPECT_EQ(FocusName(), Group(p.group).Items().at(static_cast<std::size_t>(p.index)));
        EXPECT_EQ(Price(), p.price);
        EXPECT_EQ(materialClicks->count - materialsBefore, p.group == 1 ? 1 : 0);
        EXPECT_EQ(formatClicks->count - formatsBefore, p.group == 2 ? 1 : 0);
    }
}

// Tab stops once per group, on its checked item, then on the price box and
// on each link in turn, and round again: at once in a window that keeps the
// focus, through the surroundings (no control of ours focused) in one whose
// tab cycle is open, as a page's is.
TEST_F(Window, TabVisitsTheCheckedItemsThePriceBoxAndTheLinks) {
    const bool open = driver->InPage();
    EXPECT_EQ(Form1->TabCycleOpen(), open);
    std::vector<std::string> round{"А2",     "LabeledEdit1", "Label1", "Label2",
                                   "Label3", "Label4",       "Label5", "Label6"};
    if (open) {
        round.push_back("(none)");
    }
    round.insert(round.end(), {"Бумага с ламинацией", "А2"});
    EXPECT_EQ(Walk(false, static_cast<int>(round.size())), round);

    // After new choices, Tab and Shift+Tab land on them.
    driver->ClickItem(Group(2), 4);
    driver->ClickItem(Group(1), 3);
    EXPECT_EQ(Walk(false, 2), (std::vector<std::string>{"А0", "LabeledEdit1"}));
    EXPECT_EQ(Walk(true, 3), (std::vector<std::string>{"А0", "Пластик (2мм) с ламинацией",
                                                       open ? "(none)" : "Label6"}));
}

TEST_F(Window, TypingIntoThePriceBoxChangesNothing) {
    driver->Press(TKey::Tab);
    driver->Press(TKey::Tab);
    ASSERT_EQ(driver->Focus(), Form1->LabeledEdit1);
    driver->Type("7x");
    driver->Press(TKey::Space);
    driver->Press(TKey::Enter);
    EXPECT_EQ(Price(), "125");
    EXPECT_EQ(Form1->LabeledEdit1->Text(), "125");
}

// Down the column of links and off it again: each label gets its leave
// before the next gets its enter, so one at most is ever hovered.
TEST_F(Window, MovingAlongTheLinksHoversOneAtATime) {
    std::vector<std::string> events;
    for (TLabel* label : Links()) {
        auto enter = label->OnMouseEnter;
        auto leave = label->OnMouseLeave;
        label->OnMouseEnter = [this, &events, enter, label](TObject* sender) {
            for (TLabel* other : Links()) {
                EXPECT_FALSE(other->Font().Style().Contains(fsUnderline))
                    << other->Name() << " still underlined when " << label->Name() << " is entered";
            }
            events.push_back("enter " + label->Name());
            enter(sender);
        };
        label->OnMouseLeave = [&events, leave, label](TObject* sender) {
            events.push_back("leave " + label->Name());
            leave(sender);
        };
    }

    std::vector<std::string> expected;
    const std::array<TLabel*, 6> links = Links();
    for (std::size_t i = 0; i < links.size(); ++i) {
        SCOPED_TRACE(links[i]->Name());
        driver->PointAt(links[i]);
        EXPECT_EQ(driver->LooksOf(*links[i]), kHovered);
        if (i > 0) {
            EXPECT_EQ(driver->LooksOf(*links[i - 1]), kLeft);
            expected.push_back("leave " + links[i - 1]->Name());
        }
        expected.push_back("enter " + links[i]->Name());
    }
    driver->PointAt(nullptr);
    expected.push_back("leave Label6");
    EXPECT_EQ(events, expected);
    for (TLabel* link : links) {
        EXPECT_EQ(driver->LooksOf(*link), kLeft) << link->Name();
    }
}

TEST_F(Window, HoverKeepsTheOtherStyleFlags) {
    TLabel& label = *Form1->Label3;
    label.Font().SetStyle({fsBold, fsItalic});
    driver->PointAt(&label);
    EXPECT_EQ(driver->LooksOf(label), kHovered);
    driver->PointAt(nullptr);
    EXPECT_EQ(driver->LooksOf(label), kLeft);
    EXPECT_EQ(label.Font().Style(), (TFontStyles{fsBold, fsItalic}));
}

// Each link, opened by a click, a double click, Enter or Space, hands one
// request to the open operation and leaves the window as it was.
TEST_F(Window, EachLinkOpensItsAddressOnceWhicheverWayAndChangesNothingElse) {
    const char* const paths[] = {"/?ua=100530",
                                 "/?ua=100531",
                                 "/prices/kalvestro_poster_price.xls",
                                 "/prices/poster_catalog.pdf",
                                 "/?ua=39",
                                 "/?uid=00065958"};
    ASSERT_TRUE(ShopSite.starts_with("http://"));
    ASSERT_GT(ShopSite.size(), std::string_view("http://").size());

    driver->ClickItem(Group(1), 3);
    driver->ClickItem(Group(2), 1);
    ASSERT_EQ(Price(), "225");
    enum class Way { Click, DoubleClick, Enter, Space };
    const std::array<TLabel*, 6> links = Links();
    for (Way way : {Way::Click, Way::DoubleClick, Way::Enter, Way::Space}) {
        for (std::size_t i = 0; i < links.size(); ++i) {
            SCOPED_TRACE(testing::Message()
                         << links[i]->Name() << ", way " << static_cast<int>(way));
            requests.clear();
            switch (way) {
            case Way::Click:
                driver->Click(*links[i]);
                break;
            case Way::DoubleClick:
                driver->DoubleClick(*links[i]);
                break;
            case Way::Enter:
            case Way::Space:
                links[i]->SetFocus();
                driver->Press(way == Way::Enter ? TKey::Enter : TKey::Space);
                EXPECT_EQ(driver->Focus(), links[i]);
                break;
            }
            const ShellRequest expected{nullptr, "open", std::string(ShopSite) + paths[i],
                                        "",      "",     SW_SHOW};
            ASSERT_EQ(requests.size(), 1u);
            EXPECT_EQ(requests[0], expected) << requests[0].File;
            EXPECT_EQ(Price(), "225");
            EXPECT_EQ(Form1->RadioGroup1->ItemIndex(), 3);
            EXPECT_EQ(Form1->RadioGroup2->ItemIndex(), 1);
        }
    }
}

// A click on a link leaves the focus where it was.
TEST_F(Window, ClickingALinkKeepsTheFocus) {
    driver->Press(TKey::Tab);
    driver->Press(TKey::Tab);
    ASSERT_EQ(driver->Focus(), Form1->LabeledEdit1);
    driver->Click(*Form1->Label4);
    EXPECT_EQ(driver->Focus(), Form1->LabeledEdit1);
    EXPECT_EQ(requests.size(), 1u);
}

TEST_F(Window, MinimizeAndRestoreKeepTheChoicesAndThePrice) {
    if (driver->InPage()) {
        GTEST_SKIP() << "a window in a page cannot be minimized: the page has no window of its own";
    }
    driver->ClickItem(Group(1), 4);
    driver->ClickItem(Group(2), 0);
    ASSERT_EQ(Price(), "156");
    driver->Press(TKey::Tab);
    ASSERT_EQ(FocusName(), "LabeledEdit1");

    Form1->SetWindowState(wsMinimized);
    EXPECT_EQ(Form1->WindowState(), wsMinimized);
    EXPECT_TRUE(driver->Minimized(*Form1));
    Form1->SetWindowState(wsNormal);
    EXPECT_EQ(Form1->WindowState(), wsNormal);
    EXPECT_FALSE(driver->Minimized(*Form1));

    EXPECT_EQ(Price(), "156");
    EXPECT_EQ(driver->CheckedItem(Group(1)), 4);
    EXPECT_EQ(driver->CheckedItem(Group(2)), 0);
    EXPECT_EQ(driver->ClientSize(*Form1), LaidOutSize());
    // The focus is back where it was.
    EXPECT_EQ(FocusName(), "LabeledEdit1");
}

} // namespace
} // namespace scenarios
