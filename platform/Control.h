#pragma once

// What every control has: its place in its parent, its caption and font,
// its mouse events and keyboard focus, and how it follows its parent's size
// (TControl); and what a control that holds others and takes the focus adds
// (TWinControl). Each kind of control has a file of its own beside this one
// and drives one kind of peer, the backend's native widget.

#include "Components.h"
#include "Graphics.h"

#include <initializer_list>
#include <memory>
#include <vector>

namespace platform {

namespace backend {
class ControlPeer;
} // namespace backend

namespace layout {
struct Control;
}

struct Scaling;

// Position and size in pixels at 96 dots per inch, relative to the parent's
// client area. The control scales them for the screen before a peer sees them.
struct TRect {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    bool operator==(const TRect&) const = default;
};

struct TSize {
    int Width = 0;
    int Height = 0;
    bool operator==(const TSize&) const = default;
};

// How far a frame reaches out from the rectangle it surrounds.
struct TMargins {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    bool operator==(const TMargins&) const = default;
};

// How a control follows the size of its parent's client area, as a form
// designer's layout says it (Align, Anchors, Margins). Decided in the portable
// part (Align.h) from the parent's size, so every backend places alike.
enum TAlign {
    alNone, // where the layout puts it, moved or stretched by its anchors
    alTop,  // the parent's full width, stacked from the top in layout order
};

enum TAnchorKind { akLeft, akTop, akRight, akBottom };

class TAnchors {
public:
    constexpr TAnchors() = default;
    constexpr TAnchors(std::initializer_list<TAnchorKind> anchors) {
        for (TAnchorKind a : anchors) {
            bits_ |= 1u << static_cast<unsigned>(a);
        }
    }
    constexpr bool Contains(TAnchorKind a) const {
        return (bits_ >> static_cast<unsigned>(a)) & 1u;
    }
    constexpr bool operator==(const TAnchors&) const = default;

private:
    unsigned bits_ = 0;
};

struct TAlignRules {
    TAlign Align = alNone;
    TAnchors Anchors = {akLeft, akTop};
    // Kept clear round an aligned control.
    TMargins Margins = {};
    // As high as its text needs (its lines, in its font's line height), or
    // for a container that lines up its children, as those lines; never
    // lower than its layout says, which may ask for a finger's height.
    bool AutoSize = false;
    bool operator==(const TAlignRules&) const = default;
};

// How a container lines up the children its layout leaves to it (a form
// designer's ChildSizing): in lines of ControlsPerLine, left to right and
// then top to bottom, each an equal share of the width between the side
// spacings, less the spacing between them; each line as high as its
// tallest child. 0 controls per line: the children stand where their
// layout puts them.
struct TChildSizing {
    int ControlsPerLine = 0;
    int LeftRightSpacing = 0;
    int TopBottomSpacing = 0;
    int HorizontalSpacing = 0;
    int VerticalSpacing = 0;
    bool operator==(const TChildSizing&) const = default;
};

// The keys the controls act on; backends report these and pass the rest to
// the native widget.
enum class TKey { Tab, Up, Down, Left, Right, Enter, Space };

class TWinControl;
class TControl;

// What a control asks of the window it sits in. A control is given its
// window's host by its parent (a window is its own), so the controls need
// no knowledge of forms: the form implements this, and a test can too.
class TControlHost {
public:
    // The density rule in force for the window's screen.
    virtual const Scaling& Scale() const = 0;
    // The height of a line in that font, in the layout's pixels.
    virtual int LineHeight(const TFontData& font) const = 0;
    // Shown at least once, and not closed since.
    virtual bool Showing() const = 0;
    // While the window reads its stored layout: the controls are not all
    // there yet, and settings made then raise no events.
    virtual bool LayoutLoading() const = 0;
    // Says a status to screen readers without moving the focus.
    virtual void Announce(const String& text) = 0;
    // Moves the focus on from `from` by the window's keyboard order; true
    // when it moved.
    virtual bool SelectNext(const TControl* from, bool forward) = 0;
    // An event handler of the window's runs between these two calls, which
    // nest: what the handlers announce waits for the outermost to end.
    virtual void EventBegins() = 0;
    virtual void EventEnds() = 0;

protected:
    ~TControlHost() = default;
};

class TControl : public TComponent {
public:
    ~TControl() override;

    TWinControl* Parent() const { return parent_; }
    // The window the control sits in, as the control sees it; none before
    // the control is placed in one.
    TControlHost* Host() const { return host_; }

    const TRect& BoundsRect() const { return bounds_; }
    int Left() const { return bounds_.Left; }
    int Top() const { return bounds_.Top; }
    int Width() const { return bounds_.Width; }
    int Height() const { return bounds_.Height; }
    void SetBounds(const TRect& bounds);

    const String& Caption() const { return caption_; }
    void SetCaption(const String& caption);

    // A control starts with its parent's font and keeps its own from then on.
    TFont& Font() { return font_; }
    const TFont& Font() const { return font_; }

    TCursor Cursor() const { return cursor_; }
    void SetCursor(TCursor cursor);

    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
    TNotifyEvent OnMouseEnter;
    TNotifyEvent OnMouseLeave;

    // Raised by the backend on user input. The second press of a double
    // click is reported as DblClick, not as another Click.
    virtual void Click();
    void DblClick();
    void MouseEnter();
    void MouseLeave();
    // A key pressed while the control has the focus; true when it acted on it.
    virtual bool KeyDown(TKey key, bool shift);

    // The keyboard focus. Only some controls can take it.
    virtual bool CanFocus() const { return false; }
    virtual void SetFocus() {}
    virtual bool Focused() const { return false; }

    // How the control follows its parent's size. Applied by the parent
    // whenever its own size changes, once the layout is loaded.
    const TAlignRules& AlignRules() const { return alignRules_; }
    // The height a control sized to its text takes, in the layout's pixels.
    virtual int AutoSizeHeight() const { return Height(); }

    // Takes the settings the stored layout gives this kind of control.
    virtual void LoadSettings(const layout::Control& stored);
    // Takes only what a stored layout says of the control's place, size and
    // font: another layout of the same window moves it there, keeping its
    // captions, items, choice, handlers and focus.
    virtual void LoadPlace(const layout::Control& stored);
    // Called once the whole layout is read and its handlers are bound.
    virtual void Loaded() {}

    backend::ControlPeer& Peer() const { return *peer_; }
    // The native window or widget behind the control.
    void* Handle() const;

    // Hands the whole state to the peer again, in the form's current scaling.
    virtual void Rescaled();

protected:
    TControl(TComponent* Owner, TWinControl* Parent);
    // A window is its own host, and its controls' (set before they are made).
    void SetHost(TControlHost* host) { host_ = host; }
    // Runs an event handler of the window's: see TControlHost::EventBegins.
    void RaiseEvent(const TNotifyEvent& event);
    // Each concrete control makes its peer at the end of its constructor and
    // hands it over here; the peer then receives the control's whole state.
    void AttachPeer(std::unique_ptr<backend::ControlPeer> peer);
    // Puts the control where a stored layout says, and remembers it as the
    // place its anchors keep their distances from.
    void SetStoredBounds(const TRect& bounds);
    // Hands a new peer everything, beyond what Rescaled hands over, that this
    // kind of control has.
    virtual void PushState() {}
    const Scaling& Scale() const;

    // Applies what changed to the peer.
    virtual void CaptionChanged() {}
    virtual void FontChanged();
    virtual void BoundsChanged();
    virtual void CursorChanged() {}

private:
    friend class TWinControl;
    TWinControl* parent_;
    TControlHost* host_ = nullptr;
    TRect bounds_;
    // What the stored layout said, which the anchors keep distances from.
    TRect storedBounds_;
    TSize storedParent_;
    TAlignRules alignRules_;
    String caption_;
    TFont font_;
    TCursor cursor_ = crDefault;
    std::unique_ptr<backend::ControlPeer> peer_;
};

// A control that can hold others and take the keyboard focus.
class TWinControl : public TControl {
public:
    // The components it owns go first, while its native widget, which
    // theirs may sit in, still exists.
    ~TWinControl() override;

    int TabOrder() const { return tabOrder_; }
    void SetTabOrder(int order) { tabOrder_ = order; }
    // Whether Tab stops at the control. A container that is a tab stop
    // itself stands for its children in the keyboard order (a radio group
    // for its items).
    bool TabStop() const { return tabStop_; }
    void SetTabStop(bool tabStop);

    const std::vector<TControl*>& Controls() const { return controls_; }

    bool CanFocus() const override { return tabStop_; }
    void Rescaled() override;

    void LoadSettings(const layout::Control& stored) override;

    // Places the children that follow this control's size by their rules,
    // then theirs in turn.
    virtual void Realign();

    const TChildSizing& ChildSizing() const { return childSizing_; }
    // A container that lines its children up is as high as their lines and
    // the spacing below them.
    int AutoSizeHeight() const override;
    void LoadPlace(const layout::Control& stored) override;

protected:
    TWinControl(TComponent* Owner, TWinControl* Parent, bool tabStop);

    void BoundsChanged() override;
    virtual void TabStopChanged() {}
    // Places the children by their rules in the current client area; not
    // while the layout loads, when the sizes they follow are not all there.
    void AlignControls();
    // The height the children aligned to the top take, as last placed.
    int StackedHeight() const { return stackedHeight_; }

private:
    friend class TControl;
    int tabOrder_ = -1;
    bool tabStop_;
    int stackedHeight_ = 0;
    int linedUpHeight_ = 0;
    TChildSizing childSizing_;
    std::vector<TControl*> controls_; // children, in creation order; not owned
};

} // namespace platform
