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
// that alone is wider than that on a line of its own. With `hyphens`, a
// word also ends after each hyphen inside it, the hyphen staying at the end
// of its line, as a browser breaks a text.
template <typename Measure>
std::vector<String> BreakLines(const String& text, int room, const Measure& width,
                               bool hyphens = false) {
    std::vector<String> lines;
    const char* joint = ""; // what stands between the last word and the next on a line
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find(' ', start), text.size());
        const std::size_t hyphen = hyphens ? text.find('-', start) : String::npos;
        const std::size_t cut = hyphen != String::npos && hyphen + 1 < end ? hyphen + 1 : end;
        const String word = text.substr(start, cut - start);
        if (!lines.empty() && width(lines.back() + joint + word) <= room) {
            lines.back() += joint;
            lines.back() += word;
        } else {
            lines.push_back(word);
        }
        joint = cut == end ? " " : "";
        start = cut == end ? end + 1 : cut;
    }
    return lines;
}

// Lines as one text, a line break before each but the first.
inline String JoinLines(const std::vector<String>& lines) {
    String text;
    for (const String& line : lines) {
        text += (text.empty() ? "" : "\n") + line;
    }
    return text;
}

} // namespace platform
