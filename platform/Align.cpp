#include "Align.h"

#include <algorithm>

namespace platform {

namespace {

// One axis of an unaligned child: its start and length in a parent of
// `size`, from the stored ones in a parent of `storedSize`.
void Anchor(bool nearSide, bool farSide, int storedSize, int size, int& start, int& length) {
    const int farDistance = storedSize - start - length;
    if (nearSide && farSide) {
        length = std::max(size - start - farDistance, 0);
    } else if (farSide) {
        start = size - farDistance - length;
    }
}

} // namespace

AlignResult AlignChildren(std::span<const AlignedChild> children, TSize client) {
    AlignResult result;
    int y = 0;
    for (const AlignedChild& child : children) {
        TRect place = child.Stored;
        const TMargins& m = child.Rules.Margins;
        switch (child.Rules.Align) {
        case alTop:
            place.Left = m.Left;
            place.Width = std::max(client.Width - m.Left - m.Right, 0);
            place.Top = y + m.Top;
            y = place.Top + place.Height + m.Bottom;
            result.StackedHeight = y;
            break;
        case alNone: {
            const TAnchors& a = child.Rules.Anchors;
            Anchor(a.Contains(akLeft), a.Contains(akRight), child.StoredParent.Width, client.Width,
                   place.Left, place.Width);
            Anchor(a.Contains(akTop), a.Contains(akBottom), child.StoredParent.Height,
                   client.Height, place.Top, place.Height);
            break;
        }
        }
        result.Places.push_back(place);
    }
    return result;
}

std::vector<TRect> LineUpChildren(std::span<const int> heights, const TChildSizing& sizing,
                                  int width) {
    std::vector<TRect> places;
    const int perLine = sizing.ControlsPerLine;
    if (perLine <= 0) {
        return places;
    }
    const int inner = width - 2 * sizing.LeftRightSpacing;
    const int cell = std::max((inner - (perLine - 1) * sizing.HorizontalSpacing) / perLine, 0);
    int y = sizing.TopBottomSpacing;
    for (std::size_t first = 0; first < heights.size(); first += perLine) {
        const std::size_t end = std::min(first + perLine, heights.size());
        int lineHeight = 0;
        for (std::size_t i = first; i < end; ++i) {
            const int column = static_cast<int>(i - first);
            const int x = sizing.LeftRightSpacing + column * (cell + sizing.HorizontalSpacing);
            // The last of a line reaches the side spacing: what the division leaves is its.
            const int w =
                column == perLine - 1 ? std::max(width - sizing.LeftRightSpacing - x, 0) : cell;
            places.push_back({x, y, w, heights[i]});
            lineHeight = std::max(lineHeight, heights[i]);
        }
        y += lineHeight + sizing.VerticalSpacing;
    }
    return places;
}

} // namespace platform
