#pragma once

// A single-line edit box with its caption label.

#include "Label.h"

namespace platform {

namespace backend {
class EditPeer;
} // namespace backend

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
