// Prints every text the calculator's window can show, one per line: the
// captions of the stored layout, the lists' items and the price box's
// possible contents. The page's font is cut down to exactly these glyphs.
//
// With the argument "prices" it prints the whole price list instead, for
// the page's table: a line of the format captions, then a line for each
// material, its caption and its price in each format, separated by tabs.
// With "touch-width" it prints the width below which the window takes its
// touch layout (TForm::kTouchWidth), for the page's media queries, so that
// the page and the program switch layouts at the same width.

#include "Forms.h"
#include "PriceModel.h"
#include "Unit1Layout.h"

#include <cstdio>
#include <cstring>
#include <string_view>

namespace {

void Print(std::string_view text) {
    if (!text.empty()) {
        std::printf("%.*s\n", static_cast<int>(text.size()), text.data());
    }
}

} // namespace

// What the window shows for each pair, worked out by the price model itself
// as the window would have it: the material applied, then the format.
class PriceList final : public pricing::PriceWindow {
public:
    void Print() {
        pricing::BindWindow(this);
        for (const auto& format : pricing::FormatTable) {
            std::printf("\t%.*s", static_cast<int>(format.Caption.size()), format.Caption.data());
        }
        std::printf("\n");
        for (material_ = 0; material_ < static_cast<int>(pricing::MaterialTable.size());
             ++material_) {
            const auto& caption =
                pricing::MaterialTable[static_cast<std::size_t>(material_)].Caption;
            std::printf("%.*s", static_cast<int>(caption.size()), caption.data());
            for (format_ = 0; format_ < static_cast<int>(pricing::FormatTable.size()); ++format_) {
                pricing::SelectMaterial(material_);
                pricing::SelectFormat(format_);
                std::printf("\t%s", text_.c_str());
            }
            std::printf("\n");
        }
        pricing::BindWindow(nullptr);
    }

private:
    int MaterialPosition() const override { return material_; }
    int FormatPosition() const override { return format_; }
    void SetPriceText(const std::string& text) override { text_ = text; }
    int material_ = 0;
    int format_ = 0;
    std::string text_;
};

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "prices") == 0) {
        PriceList().Print();
        return 0;
    }
    if (argc > 1 && std::strcmp(argv[1], "touch-width") == 0) {
        std::printf("%d\n", platform::TForm::kTouchWidth);
        return 0;
    }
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
