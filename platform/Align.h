#pragma once

// The rules of a form designer's layout that place a control by its parent's
// size: aligned to the top, anchored to both sides, sized to its text. They
// are worked out here, once, in the layout's pixels, from the parent's client
// area and the line heights the backend measures, so every backend puts every
// control in the same place; a backend is only told the result.

#include "Control.h"

#include <span>
#include <vector>

namespace platform {

// One child as the stored layout gives it: its rules, its place, and the
// size of the parent's client area that place was laid out in (the anchors
// keep the distances to the edges it had there). A child sized to its text
// comes with its measured height already in `Stored`.
struct AlignedChild {
    TAlignRules Rules;
    TRect Stored;
    TSize StoredParent;
};

struct AlignResult {
    // Where each child stands, in the order given.
    std::vector<TRect> Places;
    // The bottom of the last child aligned to the top, with its margin: the
    // height a parent sized to its contents takes.
    int StackedHeight = 0;
};

// Where each child stands in a client area of `client`: the ones aligned to
// the top across its whole width less their margins, one below the other in
// the order given; the others where the layout put them, a side anchored to
// the right or bottom edge keeping its stored distance to that edge (both
// sides anchored: stretched with the parent; only the far side: moved).
AlignResult AlignChildren(std::span<const AlignedChild> children, TSize client);

// Where each child a container lines up stands (TChildSizing), from the
// heights it has, in a client area `width` across.
std::vector<TRect> LineUpChildren(std::span<const int> heights, const TChildSizing& sizing,
                                  int width);

} // namespace platform
