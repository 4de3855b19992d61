#pragma once

// The shop's price list and the price of one poster for the current choice.
// Module-level state with free procedures; it knows nothing of controls.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace pricing {

struct MaterialRow {
    std::string_view Caption;
    double FixedCharge; // added once per poster, whatever its size
    double SheetPrice;  // the price of a whole A0 sheet of this material
};

struct FormatRow {
    std::string_view Caption; // Cyrillic "А" followed by an ASCII digit
    double SizeShare;         // the format's area as a share of A0
};

inline constexpr std::array<MaterialRow, 6> MaterialTable{{
    {"Бумага с ламинацией", 50, 300},
    {"Самоклеющаяся пленка", 50, 600},
    {"Самоклеющаяся пленка с ламинацией", 50, 900},
    {"Пластик (2мм) с ламинацией", 50, 1400},
    {"Банерная ткань с 4 люверсами", 100, 900},
    {"Банер на деревянной раме", 200, 1500},
}};

inline constexpr std::array<FormatRow, 5> FormatTable{{
    {"А4", 0.0625},
    {"А3", 0.125},
    {"А2", 0.25},
    {"А1", 0.5},
    {"А0", 1.0},
}};

// Laminated paper is not made in A0.
inline constexpr int NotOfferedMaterial = 0;
inline constexpr int NotOfferedFormat = 4;
inline constexpr std::string_view NotOfferedText = "НЕТ";

// What the model needs from the window: the positions selected there right
// now, and the price box whose text it sets.
class PriceWindow {
public:
    virtual int MaterialPosition() const = 0;
    virtual int FormatPosition() const = 0;
    virtual void SetPriceText(const std::string& text) = 0;

protected:
    ~PriceWindow() = default;
};

struct PricingState {
    double FixedCharge = 0; // FixedCharge and SheetPrice always come from one row
    double SheetPrice = 0;
    double SizeShare = 0;
    std::int32_t Price = 0;
};

// Binds the window the model reads and writes; done once, when the window is
// created. Until then the model computes but shows nothing.
void BindWindow(PriceWindow* window);

void SelectMaterial(int position);
void SelectFormat(int position);
void UpdatePrice();

const PricingState& State();

// Back to the zero state of process start, so that tests can replay a start.
void ResetState();

// Rounds to the nearest integer, halves to the even neighbour, whatever
// rounding mode the floating-point environment is in.
std::int32_t RoundHalfEven(double value);

// The decimal digits of a price, as the price box shows them.
std::string PriceText(std::int32_t price);

} // namespace pricing
