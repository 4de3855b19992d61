#pragma once

// Settings of a top-level window.

#include <initializer_list>

namespace platform {

enum TBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog };

enum TBorderIcon { biSystemMenu, biMinimize, biMaximize };

class TBorderIcons {
public:
    constexpr TBorderIcons() = default;
    constexpr TBorderIcons(std::initializer_list<TBorderIcon> icons) {
        for (TBorderIcon i : icons) {
            bits_ |= 1u << static_cast<unsigned>(i);
        }
    }
    constexpr bool Contains(TBorderIcon i) const {
        return (bits_ >> static_cast<unsigned>(i)) & 1u;
    }
    constexpr bool operator==(const TBorderIcons&) const = default;

private:
    unsigned bits_ = 0;
};

enum TPosition { poDesigned, poDesktopCenter, poScreenCenter };

enum TWindowState { wsNormal, wsMinimized, wsMaximized };

} // namespace platform
