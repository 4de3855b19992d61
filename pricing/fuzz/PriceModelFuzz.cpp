// Feeds the price model any sequence of material and format positions, far
// outside the tables too, through a window that holds positions the way the
// calculator window does, and checks every update against an oracle that
// works in whole sixteenths, apart from the model's floating point.
//
// Input: a sequence of steps. Each step is one command byte, then its value:
// bit 3 of the command set means a little-endian 32-bit value follows (any
// int at all), clear means one byte b follows, giving b % 8 - 1 (-1 … 6:
// just around the tables). The low three bits choose the step:
//   0  the window selects a material, then tells the model (SelectMaterial)
//   1  the window selects a format, then tells the model (SelectFormat)
//   2  the window's material changes without the model being told
//   3  the window's format changes without the model being told
//   4  SelectMaterial with the value, the window keeping its own position
//   5  SelectFormat with the value, the window keeping its own position
//   6, 7  UpdatePrice (the value is read and ignored)

#include "PriceModel.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

using pricing::FormatTable;
using pricing::MaterialTable;

class FakeWindow final : public pricing::PriceWindow {
public:
    int material = 0;
    int format = 0;
    std::string text;
    long textSets = 0;

    int MaterialPosition() const override { return material; }
    int FormatPosition() const override { return format; }
    void SetPriceText(const std::string& t) override {
        text = t;
        ++textSets;
    }
};

[[noreturn]] void Fail(const char* what, const std::string& detail) {
    std::fprintf(stderr, "price model fault: %s (%s)\n", what, detail.c_str());
    std::abort();
}

bool InMaterials(std::int64_t p) {
    return p >= 0 && p < std::int64_t(MaterialTable.size());
}
bool InFormats(std::int64_t p) {
    return p >= 0 && p < std::int64_t(FormatTable.size());
}

// What the model has been told so far: the last row of each table applied,
// -1 while none has been.
struct Oracle {
    int materialRow = -1;
    int formatRow = -1;

    std::int64_t Sixteenths() const {
        std::int64_t fixed = 0, sheet = 0, share = 0;
        if (materialRow >= 0) {
            fixed = std::int64_t(MaterialTable[std::size_t(materialRow)].FixedCharge);
            sheet = std::int64_t(MaterialTable[std::size_t(materialRow)].SheetPrice);
        }
        if (formatRow >= 0) {
            share = std::int64_t(FormatTable[std::size_t(formatRow)].SizeShare * 16);
        }
        return sheet * share + fixed * 16;
    }

    // Nearest whole unit, a half going to the even neighbour.
    std::int64_t Price() const {
        const std::int64_t s = Sixteenths();
        std::int64_t whole = s / 16;
        const std::int64_t rest = s % 16;
        if (rest > 8 || (rest == 8 && whole % 2 != 0)) {
            ++whole;
        }
        return whole;
    }

    std::string Text(const FakeWindow& w) const {
        if (w.material == pricing::NotOfferedMaterial && w.format == pricing::NotOfferedFormat) {
            return std::string(pricing::NotOfferedText);
        }
        return std::to_string(Price());
    }
};

void Check(const Oracle& oracle, const FakeWindow& window) {
    const pricing::PricingState& s = pricing::State();
    // The two material factors are always one row of the table, or both
    // still zero before any material.
    bool oneRow = s.FixedCharge == 0 && s.SheetPrice == 0 && oracle.materialRow < 0;
    for (const pricing::MaterialRow& row : MaterialTable) {
        oneRow = oneRow || (s.FixedCharge == row.FixedCharge && s.SheetPrice == row.SheetPrice);
    }
    if (!oneRow) {
        Fail("FixedCharge and SheetPrice from different rows",
             std::to_string(s.FixedCharge) + " " + std::to_string(s.SheetPrice));
    }
    if (oracle.materialRow >= 0 &&
        s.FixedCharge != MaterialTable[std::size_t(oracle.materialRow)].FixedCharge) {
        Fail("material factors not from the last material applied",
             std::to_string(oracle.materialRow));
    }
    if (s.Price != oracle.Price()) {
        Fail("price", std::to_string(s.Price) + " != " + std::to_string(oracle.Price()));
    }
    const std::string expected = oracle.Text(window);
    if (window.text != expected) {
        Fail("price box", "'" + window.text + "' != '" + expected + "'");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FakeWindow window;
    Oracle oracle;
    pricing::ResetState();
    pricing::BindWindow(&window);

    std::size_t at = 0;
    while (at < size) {
        const std::uint8_t command = data[at++];
        std::int64_t value = 0;
        if (command & 0x08) {
            if (size - at < 4) {
                break;
            }
            std::uint32_t raw = 0;
            for (int i = 0; i < 4; ++i) {
                raw |= std::uint32_t(data[at++]) << (8 * i);
            }
            value = static_cast<std::int32_t>(raw);
        } else {
            if (at == size) {
                break;
            }
            value = data[at++] % 8 - 1;
        }
        const int position = static_cast<int>(value);

        const long setsBefore = window.textSets;
        bool updates = true;
        switch (command & 0x07) {
        case 0:
            window.material = position;
            pricing::SelectMaterial(position);
            break;
        case 1:
            window.format = position;
            pricing::SelectFormat(position);
            break;
        case 2:
            window.material = position;
            updates = false;
            break;
        case 3:
            window.format = position;
            updates = false;
            break;
        case 4:
            pricing::SelectMaterial(position);
            break;
        case 5:
            pricing::SelectFormat(position);
            break;
        default:
            pricing::UpdatePrice();
            break;
        }
        const int op = command & 0x07;
        if ((op == 0 || op == 4) && InMaterials(value)) {
            oracle.materialRow = position;
        }
        if ((op == 1 || op == 5) && InFormats(value)) {
            oracle.formatRow = position;
        }
        // Every call into the model sets the price box exactly once.
        if (window.textSets != setsBefore + (updates ? 1 : 0)) {
            Fail("price box set count", std::to_string(window.textSets - setsBefore));
        }
        if (updates) {
            Check(oracle, window);
        }
    }
    pricing::BindWindow(nullptr);
    return 0;
}
