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

} // namespace platform
