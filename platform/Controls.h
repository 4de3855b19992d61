#pragma once

// The controls a window is built of. Each keeps its settings itself, decides
// its own behaviour (where its parts stand, what the keys do, when it raises
// an event) and hands the result to a peer: the backend's native widget.

#include "Components.h"
#include "Graphics.h"

#include <initializer_list>
#include <memory>
#include <vector>

namespace platform {

namespace backend {
class ControlPeer;
class FocusPeer;
class LabelPeer;
class GroupBoxPeer;
class RadioGroupPeer;
class EditPeer;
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
class TForm;

class TControl : public TComponent {
public:
    ~TControl() override;

    TWinControl* Parent() const { return parent_; }
    // The window the control sits in; the form itself for a form.
    TForm* Form() const;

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
    int TabOrder() const { return tabOrder_; }
    void SetTabOrder(int order) { tabOrder_ = order; }
    bool TabStop() const { return tabStop_; }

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

// One line of text, sized to fit its caption. A label with a click handler
// and the hand cursor is a link: keyboard users reach it with Tab and open
// it with Enter or Space, exactly as a click does.
class TLabel : public TControl {
public:
    TLabel(TComponent* Owner, TWinControl* Parent);

    bool IsLink() const;
    // The address a link opens, where its click handler opens one; backends
    // whose links carry their address show it (a page's link can be opened
    // in a new tab or copied). The click handler still does the opening.
    const String& Address() const { return address_; }
    void SetAddress(const String& address);
    bool CanFocus() const override { return IsLink(); }
    void SetFocus() override;
    bool Focused() const override;
    bool KeyDown(TKey key, bool shift) override;
    void Loaded() override { UpdateLink(); }
    int AutoSizeHeight() const override;
    void LoadPlace(const layout::Control& stored) override;

    // A label that wraps keeps the width it is given and breaks its caption
    // into lines there, at spaces; one that does not is one line, as wide as
    // its caption (or as its place, where its anchors or alignment stretch it).
    bool WordWrap() const { return wordWrap_; }
    void SetWordWrap(bool wrap);
    // The caption as it is drawn: with the line breaks wrapping put in.
    const String& ShownCaption() const { return shown_; }
    // Becomes a link or stops being one as handlers and cursor change.
    void UpdateLink();

protected:
    void PushState() override;
    void CaptionChanged() override;
    void FontChanged() override;
    void BoundsChanged() override;
    void CursorChanged() override;

private:
    backend::LabelPeer& LabelPeer() const;
    void Fit();
    bool link_ = false;
    bool wordWrap_ = false;
    int lines_ = 1; // as last wrapped
    String address_;
    String shown_;
};

class TGroupBox : public TWinControl {
public:
    TGroupBox(TComponent* Owner, TWinControl* Parent);

protected:
    void CaptionChanged() override;
    void FontChanged() override;
    void BoundsChanged() override;

private:
    void FitCaption();
};

// A framed list of mutually exclusive choices, one column, spread evenly
// over the frame below its caption; each item takes its whole row. The group
// is one tab stop, on its checked item (the first when none is), and the
// arrow keys move the choice round the list.
class TRadioGroup : public TWinControl {
public:
    TRadioGroup(TComponent* Owner, TWinControl* Parent);

    const std::vector<String>& Items() const { return items_; }
    void SetItems(std::vector<String> items);

    // -1 when nothing is selected. A change made while the layout loads
    // raises no click; any other change raises exactly one.
    int ItemIndex() const { return itemIndex_; }
    void SetItemIndex(int index);

    // The user picked an item; picking the selected one again does nothing.
    void ItemPicked(int index) { SetItemIndex(index); }

    // The item that holds the group's tab stop and takes the focus.
    int TabStopItem() const;
    // The items stand in this many columns, filled top to bottom and then
    // left to right.
    int Columns() const { return columns_; }
    void SetColumns(int columns);

    // Where each item stands inside the group, in the backend's pixels.
    std::vector<TRect> ItemRects() const;

    void SetFocus() override;
    bool Focused() const override;
    bool KeyDown(TKey key, bool shift) override;
    void LoadSettings(const layout::Control& stored) override;
    void LoadPlace(const layout::Control& stored) override;

protected:
    void PushState() override;
    void CaptionChanged() override;
    void FontChanged() override;
    void BoundsChanged() override;

private:
    backend::RadioGroupPeer& GroupPeer() const;
    void Arrange();
    void FitCaption();

    std::vector<String> items_;
    int itemIndex_ = -1;
    int columns_ = 1;
};

// A single-line edit box with its own caption label. A read-only box shows a
// status: when its text changes in the shown window, the window announces
// the box's caption and new text to screen readers.
class TLabeledEdit : public TWinControl {
public:
    TLabeledEdit(TComponent* Owner, TWinControl* Parent);

    TLabel& EditLabel() { return *editLabel_; }
    const TLabel& EditLabel() const { return *editLabel_; }
    // Places the caption label above the box, left edges aligned.
    void SetLabelSpacing(int spacing);

    const String& Text() const { return Caption(); }
    void SetText(const String& text) { SetCaption(text); }

    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool readOnly);

    void SetFocus() override;
    bool Focused() const override;
    // A line of its font and the box's border and inner margins round it.
    int AutoSizeHeight() const override;
    void LoadSettings(const layout::Control& stored) override;
    void LoadPlace(const layout::Control& stored) override;

protected:
    void PushState() override;
    void CaptionChanged() override;
    void BoundsChanged() override;

private:
    backend::EditPeer& EditPeer() const;
    TLabel* editLabel_;
    int labelSpacing_ = 3;
    bool readOnly_ = false;
};

} // namespace platform
