// Prints every text the calculator's window can show, one per line: the
// captions of the stored layout, the lists' items and the price box's
// possible contents. The page's font is cut down to exactly these glyphs.

#include "PriceModel.h"
#include "Unit1Layout.h"

#include <cstdio>
#include <string_view>

namespace {

void Print(std::string_view text) {
    if (!text.empty()) {
        std::printf("%.*s\n", static_cast<int>(text.size()), text.data());
    }
}

} // namespace

int main() {
    for (const auto& control : Unit1Layout.Controls) {
        Print(control.Caption);
        Print(control.EditLabelCaption);
        for (std::string_view item : control.Items) {
            Print(item);
        }
    }
    Print(pricing::NotOfferedText);
    Print("0123456789");
    return 0;
}
