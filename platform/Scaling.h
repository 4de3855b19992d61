#pragma once

// The pixel-density rule, decided here once for every backend. Stored sizes
// are pixels at 96 dots per inch for a text height of 13. On a screen of
// another density the font height first follows the density; positions and
// sizes then follow the text height that font really has there, so the
// controls grow with their captions whatever the font's own proportions.

#include "Control.h"
#include "Graphics.h"

#include <cstdint>

namespace platform {

// a × b / c, rounded half away from zero, as Windows' MulDiv.
constexpr int MulDiv(int a, int b, int c) {
    const std::int64_t product = static_cast<std::int64_t>(a) * b;
    const std::int64_t half = (c < 0 ? -c : c) / 2;
    const std::int64_t rounded = (product < 0) != (c < 0) ? product - half : product + half;
    return static_cast<int>(rounded / c);
}

struct Scaling {
    static constexpr int kDesignDpi = 96;
    static constexpr int kDesignTextHeight = 13;

    int Dpi = kDesignDpi;
    int TextHeight = kDesignTextHeight;

    int FontHeight(int height) const { return MulDiv(height, Dpi, kDesignDpi); }
    TFontData Font(TFontData font) const {
        font.Height = FontHeight(font.Height);
        return font;
    }
    int Size(int value) const { return MulDiv(value, TextHeight, kDesignTextHeight); }
    TRect Rect(const TRect& r) const {
        return {Size(r.Left), Size(r.Top), Size(r.Width), Size(r.Height)};
    }
    bool operator==(const Scaling&) const = default;
};

} // namespace platform
