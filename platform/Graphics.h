#pragma once

// Colours, fonts and cursors, as the window code names them.

#include "Components.h"

#include <cstdint>
#include <functional>

namespace platform {

// 0x00BBGGRR for a plain colour; system colours carry the high byte 0xFF and
// the index of the desktop's colour role in the low byte.
using TColor = std::uint32_t;

constexpr TColor SystemColor(std::uint8_t index) {
    return 0xFF000000u | index;
}
constexpr bool IsSystemColor(TColor color) {
    return (color & 0xFF000000u) == 0xFF000000u;
}
constexpr TColor RGBColor(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return static_cast<TColor>(r) | (static_cast<TColor>(g) << 8) | (static_cast<TColor>(b) << 16);
}
constexpr std::uint8_t RedOf(TColor c) {
    return c & 0xFF;
}
constexpr std::uint8_t GreenOf(TColor c) {
    return (c >> 8) & 0xFF;
}
constexpr std::uint8_t BlueOf(TColor c) {
    return (c >> 16) & 0xFF;
}

inline constexpr TColor clBlack = RGBColor(0, 0, 0);
inline constexpr TColor clBlue = RGBColor(0, 0, 255);
inline constexpr TColor clWindowText = SystemColor(8);
inline constexpr TColor clBtnFace = SystemColor(15);

enum TFontStyle { fsBold, fsItalic, fsUnderline, fsStrikeOut };

class TFontStyles {
public:
    constexpr TFontStyles() = default;
    constexpr TFontStyles(std::initializer_list<TFontStyle> styles) {
        for (TFontStyle s : styles) {
            bits_ |= Bit(s);
        }
    }
    constexpr bool Contains(TFontStyle s) const { return (bits_ & Bit(s)) != 0; }
    constexpr TFontStyles operator+(TFontStyle s) const { return FromBits(bits_ | Bit(s)); }
    constexpr TFontStyles operator-(TFontStyle s) const { return FromBits(bits_ & ~Bit(s)); }
    constexpr bool operator==(const TFontStyles&) const = default;

private:
    static constexpr unsigned Bit(TFontStyle s) { return 1u << static_cast<unsigned>(s); }
    static constexpr TFontStyles FromBits(unsigned bits) {
        TFontStyles styles;
        styles.bits_ = bits;
        return styles;
    }
    unsigned bits_ = 0;
};

inline constexpr int DEFAULT_CHARSET = 1;

// Height below zero is the character height in pixels at 96 dots per inch,
// without the internal leading: -11 is 8 points. Stretch is the width of
// the letters in percent of the font's own: below 100 the same letters
// drawn narrower, where a text would not fit its place otherwise.
struct TFontData {
    String Name = "Tahoma";
    int Height = -11;
    int Charset = DEFAULT_CHARSET;
    TColor Color = clWindowText;
    TFontStyles Style = {};
    int Stretch = 100;
    bool operator==(const TFontData&) const = default;
};

// A control's font. Every change reaches the control at once.
class TFont {
public:
    const TFontData& Data() const { return data_; }
    void Assign(const TFontData& data);

    const String& Name() const { return data_.Name; }
    int Height() const { return data_.Height; }
    TColor Color() const { return data_.Color; }
    TFontStyles Style() const { return data_.Style; }
    void SetColor(TColor color);
    // Changes nothing, and tells no one, when the height is already that.
    void SetHeight(int height);
    void SetStyle(TFontStyles style);

    std::function<void()> OnChange;

private:
    void Changed();
    TFontData data_;
};

enum TCursor : int { crDefault = 0, crHandPoint = -21 };

} // namespace platform
