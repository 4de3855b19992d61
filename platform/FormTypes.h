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

// What a window's border style and border icons give it, decided once for
// every backend (FrameOf): each draws exactly this, with its own means.
struct TWindowFrame {
    bool Titled = false;      // a frame with a title bar; without, a bare rectangle
    bool DialogFrame = false; // drawn as a dialog's frame
    bool Resizable = false;   // its edges can be dragged
    bool SystemMenu = false;  // a system menu, and with it the close box
    bool MinimizeBox = false;
    bool MaximizeBox = false;
    constexpr bool operator==(const TWindowFrame&) const = default;
};

// A window without a title bar has no buttons either; the buttons come with
// the system menu; a dialog is never minimized nor maximized; and only a
// window whose size the user may change may be maximized, which changes it.
constexpr TWindowFrame FrameOf(TBorderStyle style, TBorderIcons icons) {
    TWindowFrame frame;
    frame.Titled = style != bsNone;
    frame.DialogFrame = style == bsDialog;
    frame.Resizable = style == bsSizeable;
    frame.SystemMenu = frame.Titled && icons.Contains(biSystemMenu);
    frame.MinimizeBox = frame.SystemMenu && !frame.DialogFrame && icons.Contains(biMinimize);
    frame.MaximizeBox = frame.SystemMenu && frame.Resizable && icons.Contains(biMaximize);
    return frame;
}

enum TPosition { poDesigned, poDesktopCenter, poScreenCenter };

enum TWindowState { wsNormal, wsMinimized, wsMaximized };

} // namespace platform
