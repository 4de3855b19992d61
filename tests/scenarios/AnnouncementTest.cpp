// What the window says to a screen reader, as every backend is told it:
// read from what the headless backend's form peer was asked to announce.
// Each new price is said once, with the price box's caption, whichever way
// the choice was made; nothing is said while the window starts, nor for a
// choice that changes nothing, nor for a link. Paper in A0 sets a price and
// then the word for not offered within one handler: only that word is said.

#include "Headless.h"
#include "PriceModel.h"
#include "Shell.h"
#include "Unit1.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace platform;

class Announcements : public ::testing::Test {
protected:
    void SetUp() override {
        pricing::ResetState();
        Application->CreateForm(Form1);
        SetShellOpener([](const ShellRequest&) -> std::intptr_t { return 42; });
    }
    void TearDown() override {
        SetShellOpener({});
        delete Form1;
        Form1 = nullptr;
    }
    static const std::vector<String>& Said() { return headless::RecordOf(*Form1).Announcements; }
};

TEST_F(Announcements, NothingIsSaidWhileTheWindowStarts) {
    EXPECT_EQ(Said(), std::vector<String>{});
    Form1->Show();
    EXPECT_EQ(headless::RecordOf(*Form1->LabeledEdit1).Text, "125");
    EXPECT_EQ(Said(), std::vector<String>{});
}

TEST_F(Announcements, EachNewPriceIsSaidOnceWithTheBoxsCaption) {
    Form1->Show();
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
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << "group " << s.group << ", item " << s.index);
        TRadioGroup& group = s.group == 2 ? *Form1->RadioGroup2 : *Form1->RadioGroup1;
        std::vector<String> expected = Said();
        switch (s.act) {
        case Act::Click:
            headless::ClickItem(group, s.index);
            break;
        case Act::Down:
            group.SetFocus();
            headless::PressKey(TKey::Down);
            break;
        case Act::Link:
            headless::Click(*Form1->Label1);
            break;
        }
        if (s.said != nullptr) {
            expected.push_back(s.said);
            EXPECT_EQ(group.ItemIndex(), s.index);
            EXPECT_EQ(Form1->ActiveControl(), &group);
        }
        EXPECT_EQ(Said(), expected);
    }
}

} // namespace
