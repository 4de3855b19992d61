#pragma once

// A line of text, or several where it wraps, sized to its caption; with a
// click handler and the hand cursor, a link.

#include "Control.h"

namespace platform {

namespace backend {
class LabelPeer;
} // namespace backend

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

} // namespace platform
