#include "PriceModel.h"

#include <cmath>

namespace pricing {

namespace {

PricingState state;
PriceWindow* window = nullptr;

template <typename Table> bool InTable(const Table& table, int position) {
    return position >= 0 && static_cast<std::size_t>(position) < table.size();
}

} // namespace

void BindWindow(PriceWindow* w) {
    window = w;
}

void SelectMaterial(int position) {
    if (InTable(MaterialTable, position)) {
        const MaterialRow& row = MaterialTable[static_cast<std::size_t>(position)];
        state.FixedCharge = row.FixedCharge;
        state.SheetPrice = row.SheetPrice;
    }
    UpdatePrice();
}

void SelectFormat(int position) {
    if (InTable(FormatTable, position)) {
        state.SizeShare = FormatTable[static_cast<std::size_t>(position)].SizeShare;
    }
    UpdatePrice();
}

void UpdatePrice() {
    // Whole amounts times a power of two: exact in double, so the only
    // rounding is the one below.
    state.Price = RoundHalfEven(state.SheetPrice * state.SizeShare + state.FixedCharge);
    if (window == nullptr) {
        return;
    }
    // The not-offered test looks at what the window holds now, not at the
    // factors: the text is set once either way.
    const bool notOffered = window->MaterialPosition() == NotOfferedMaterial &&
                            window->FormatPosition() == NotOfferedFormat;
    window->SetPriceText(notOffered ? std::string(NotOfferedText) : PriceText(state.Price));
}

const PricingState& State() {
    return state;
}

void ResetState() {
    state = PricingState{};
}

std::int32_t RoundHalfEven(double value) {
    // floor() and the difference below are exact in every rounding mode,
    // unlike nearbyint() and friends, which follow the current mode.
    const double below = std::floor(value);
    const double fraction = value - below;
    double rounded = below;
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(below, 2.0) != 0.0)) {
        rounded = below + 1.0;
    }
    return static_cast<std::int32_t>(rounded);
}

std::string PriceText(std::int32_t price) {
    return std::to_string(price);
}

} // namespace pricing
