#include "PriceModel.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <climits>
#include <string>
#include <vector>

namespace {

// Stands in for the window: holds the two selected positions and the price box.
struct FakeWindow final : pricing::PriceWindow {
    int material = -1;
    int format = -1;
    std::string text;
    std::vector<std::string> writes;

    int MaterialPosition() const override { return material; }
    int FormatPosition() const override { return format; }
    void SetPriceText(const std::string& t) override {
        text = t;
        writes.push_back(t);
    }

    // What a click on an item does: the window selects it, then tells the model.
    void ClickMaterial(int position) {
        material = position;
        pricing::SelectMaterial(position);
    }
    void ClickFormat(int position) {
        format = position;
        pricing::SelectFormat(position);
    }
};

class PriceModel : public ::testing::Test {
protected:
    void SetUp() override {
        pricing::ResetState();
        pricing::BindWindow(&window);
    }
    void TearDown() override { pricing::BindWindow(nullptr); }

    FakeWindow window;
};

const char* const kGrid[6][5] = {
    {"69", "88", "125", "200", "НЕТ"},    {"88", "125", "200", "350", "650"},
    {"106", "162", "275", "500", "950"},  {"138", "225", "400", "750", "1450"},
    {"156", "212", "325", "550", "1000"}, {"294", "388", "575", "950", "1700"},
};

TEST_F(PriceModel, EveryMaterialAndFormatShowsThePriceList) {
    for (int m = 0; m < 6; ++m) {
        for (int f = 0; f < 5; ++f) {
            // Reach each cell both ways: format last and material last.
            window.ClickMaterial(m);
            window.ClickFormat(f);
            EXPECT_EQ(window.text, kGrid[m][f]) << "material " << m << ", format " << f;
            window.ClickFormat((f + 1) % 5);
            window.ClickMaterial((m + 1) % 6);
            window.ClickFormat(f);
            window.ClickMaterial(m);
            EXPECT_EQ(window.text, kGrid[m][f]) << "material last: " << m << ", " << f;
        }
    }
}

TEST_F(PriceModel, StartUpAppliesMaterialThenFormat) {
    window.material = 0;
    window.format = 2;
    pricing::SelectMaterial(window.material);
    pricing::SelectFormat(window.format);
    EXPECT_EQ(window.writes, (std::vector<std::string>{"50", "125"}));
    EXPECT_EQ(pricing::State().Price, 125);
}

TEST_F(PriceModel, BeforeAnyFormatThePriceIsTheFixedChargeAlone) {
    for (auto [material, expected] : {std::pair{0, "50"}, {4, "100"}, {5, "200"}}) {
        pricing::ResetState();
        window.ClickMaterial(material);
        EXPECT_EQ(window.text, expected);
    }
}

TEST_F(PriceModel, PositionsOutsideTheTablesKeepTheFactorsAndRefreshTheText) {
    window.ClickMaterial(3);
    window.ClickFormat(1); // 1400 / 8 + 50 = 225
    const pricing::PricingState before = pricing::State();

    for (int bad : {-1, 6, INT_MIN, INT_MAX}) {
        window.text.clear();
        pricing::SelectMaterial(bad);
        EXPECT_EQ(window.text, "225") << bad;
        window.text.clear();
        pricing::SelectFormat(bad == 6 ? 5 : bad);
        EXPECT_EQ(window.text, "225") << bad;
    }
    EXPECT_EQ(pricing::State().FixedCharge, before.FixedCharge);
    EXPECT_EQ(pricing::State().SheetPrice, before.SheetPrice);
    EXPECT_EQ(pricing::State().SizeShare, before.SizeShare);
}

TEST_F(PriceModel, NotOfferedTestReadsTheWindowNotTheFactors) {
    window.ClickMaterial(0);
    window.ClickFormat(4);
    EXPECT_EQ(window.text, "НЕТ");
    window.ClickFormat(3);
    EXPECT_EQ(window.text, "200");
    window.ClickFormat(4);
    window.ClickMaterial(1);
    EXPECT_EQ(window.text, "650");

    // Factors of laminated paper in A0, but the window shows another pair.
    window.ClickMaterial(0);
    window.material = 2;
    pricing::UpdatePrice();
    EXPECT_EQ(window.text, "350");
    // And the other way round: factors of film, window on paper/A0.
    window.ClickMaterial(1);
    window.material = 0;
    pricing::UpdatePrice();
    EXPECT_EQ(window.text, "НЕТ");
}

struct RoundingMode {
    int mode;
    const char* name;
};

class RoundingUnderMode : public ::testing::TestWithParam<RoundingMode> {
protected:
    void SetUp() override { saved = std::fegetround(); }
    void TearDown() override { std::fesetround(saved); }
    int saved = FE_TONEAREST;
};

TEST_P(RoundingUnderMode, HalvesGoToTheEvenNeighbour) {
    ASSERT_EQ(std::fesetround(GetParam().mode), 0);
    const std::pair<double, int> cases[] = {
        {87.5, 88},  {137.5, 138},  {162.5, 162},  {212.5, 212},   {387.5, 388},
        {68.75, 69}, {106.25, 106}, {156.25, 156}, {293.75, 294},  {0.5, 0},
        {1.5, 2},    {2.5, 2},      {125.0, 125},  {1700.0, 1700}, {0.0, 0},
    };
    for (auto [value, expected] : cases) {
        EXPECT_EQ(pricing::RoundHalfEven(value), expected) << value;
    }

    // The same through the model: the sum itself must not drift with the mode.
    FakeWindow window;
    pricing::ResetState();
    pricing::BindWindow(&window);
    for (int m = 0; m < 6; ++m) {
        for (int f = 0; f < 5; ++f) {
            window.ClickMaterial(m);
            window.ClickFormat(f);
            EXPECT_EQ(window.text, kGrid[m][f]) << m << "," << f;
        }
    }
    pricing::BindWindow(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Modes, RoundingUnderMode,
                         ::testing::Values(RoundingMode{FE_TONEAREST, "nearest"},
                                           RoundingMode{FE_UPWARD, "upward"},
                                           RoundingMode{FE_TOWARDZERO, "towardzero"},
                                           RoundingMode{FE_DOWNWARD, "downward"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PriceTables, CaptionsAndFactorsAreThePriceList) {
    EXPECT_EQ(pricing::MaterialTable[0].Caption, "Бумага с ламинацией");
    EXPECT_EQ(pricing::MaterialTable[5].Caption, "Банер на деревянной раме");
    for (const auto& row : pricing::FormatTable) {
        // Cyrillic capital A (U+0410) is D0 90 in UTF-8, never a Latin 'A'.
        ASSERT_EQ(row.Caption.size(), 3u);
        EXPECT_EQ(row.Caption.substr(0, 2), "\xD0\x90");
    }
}

} // namespace
