#pragma once

// How the controls fit a text into the room they have for it: narrowed, or
// broken into lines at its spaces. Shared by every control that shows text,
// so that a caption is fitted the same way wherever it stands.

#include "Components.h"
#include "Graphics.h"

#include <algorithm>
#include <vector>

namespace platform {

// The narrowest a text is drawn, in percent of its font's width: narrower
// still would be hard to read, and a text that needs more is clipped.
inline constexpr int kNarrowest = 75;

// A text that does not fit its place in its control's font is drawn in that
// font narrowed just enough: the same letters at the same height, condensed
// in steps of one percent. Where it fits (the window's own font, Tahoma,
// everywhere at every density) the font is left exactly as it is.
// `apply` hands the peer a font; `needed` measures in the font last handed.
template <typename Apply, typename Needed>
void FitNarrowed(TFontData font, int room, const Apply& apply, const Needed& needed) {
    apply(font);
    if (room <= 0) {
        return; // not placed yet
    }
    const int full = needed();
    if (full <= room) {
        return;
    }
    // The share of the room in what the whole needs is the most the text
    // may keep (marks and margins do not narrow with it); from there down.
    const int normal = font.Stretch;
    for (int stretch = std::clamp(100 * room / full, kNarrowest, 99);; --stretch) {
        font.Stretch = normal * stretch / 100;
        apply(font);
        if (stretch == kNarrowest || needed() <= room) {
            return;
        }
    }
}

// The words of `text` in as few lines as fit `room` when measured, a word
// that alone is wider than that on a line of its own.
template <typename Measure>
std::vector<String> BreakLines(const String& text, int room, const Measure& width) {
    std::vector<String> lines;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find(' ', start);
        if (end == String::npos) {
            end = text.size();
        }
        const String word = text.substr(start, end - start);
        if (!lines.empty() && width(lines.back() + ' ' + word) <= room) {
            lines.back() += ' ' + word;
        } else {
            lines.push_back(word);
        }
        start = end + 1;
    }
    return lines;
}

} // namespace platform
