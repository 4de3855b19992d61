#include "Graphics.h"

namespace platform {

void TFont::Assign(const TFontData& data) {
    data_ = data;
    Changed();
}

void TFont::SetColor(TColor color) {
    data_.Color = color;
    Changed();
}

void TFont::SetHeight(int height) {
    if (height != data_.Height) {
        data_.Height = height;
        Changed();
    }
}

void TFont::SetStyle(TFontStyles style) {
    data_.Style = style;
    Changed();
}

void TFont::Changed() {
    if (OnChange) {
        OnChange();
    }
}

} // namespace platform
