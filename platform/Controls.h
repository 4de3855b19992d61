#pragma once

// The controls a window is built of. Each keeps its settings itself and hands
// them to a peer: the backend's native widget.

#include "Components.h"
#include "Graphics.h"

#include <memory>
#include <vector>

namespace platform {

namespace backend {
class Peer;
}

// Position and size in pixels at 96 dots per inch, relative to the parent's
// client area. The backend scales them for the screen.
struct TRect {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    bool operator==(const TRect&) const = default;
};

class TWinControl;

class TControl : public TComponent {
public:
    ~TControl() override;

    TWinControl* Parent() const { return parent_; }

    void SetName(String name) override;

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
    TNotifyEvent OnMouseEnter;
    TNotifyEvent OnMouseLeave;

    // Raised by the backend on user input.
    virtual void Click();
    void MouseEnter();
    void MouseLeave();

    backend::Peer& Peer() const { return *peer_; }

protected:
    TControl(TComponent* Owner, TWinControl* Parent);
    // Each concrete control makes its peer at the end of its constructor.
    void AttachPeer(std::unique_ptr<backend::Peer> peer);
    virtual void BoundsChanged() {}

private:
    TWinControl* parent_;
    TRect bounds_;
    String caption_;
    TFont font_;
    TCursor cursor_ = crDefault;
    std::unique_ptr<backend::Peer> peer_;
};

// A control that can hold others and take the keyboard focus.
class TWinControl : public TControl {
public:
    int TabOrder() const { return tabOrder_; }
    void SetTabOrder(int order) { tabOrder_ = order; }
    bool TabStop() const { return tabStop_; }

    const std::vector<TControl*>& Controls() const { return controls_; }
    void SetFocus();
    bool Focused() const;

protected:
    TWinControl(TComponent* Owner, TWinControl* Parent, bool tabStop);

private:
    friend class TControl;
    int tabOrder_ = -1;
    bool tabStop_;
    std::vector<TControl*> controls_; // children, in creation order; not owned
};

class TLabel : public TControl {
public:
    TLabel(TComponent* Owner, TWinControl* Parent);
};

class TGroupBox : public TWinControl {
public:
    TGroupBox(TComponent* Owner, TWinControl* Parent);
};

// A framed list of mutually exclusive choices, one column, evenly spread.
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

private:
    std::vector<String> items_;
    int itemIndex_ = -1;
};

// A single-line edit box with its own caption label.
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

protected:
    void BoundsChanged() override;

private:
    TLabel* editLabel_;
    int labelSpacing_ = 3;
    bool readOnly_ = false;
};

} // namespace platform
