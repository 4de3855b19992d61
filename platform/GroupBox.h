#pragma once

// A captioned frame that holds other controls.

#include "Control.h"

namespace platform {

namespace backend {
class FramePeer;
} // namespace backend

// A frame with its caption on its top line, holding other controls. What
// it holds says how screen readers present it: a plain group, or a set of
// mutually exclusive choices (a radio group's).
enum class TFrameKind { Group, Choices };

class TGroupBox : public TWinControl {
public:
    TGroupBox(TComponent* Owner, TWinControl* Parent);

    TFrameKind FrameKind() const { return kind_; }

protected:
    // For a compound control built on a frame.
    TGroupBox(TComponent* Owner, TWinControl* Parent, TFrameKind kind, bool tabStop);
    backend::FramePeer& FramePeer() const;
    // The height of the caption line, in the backend's pixels.
    int CaptionHeight() const;

    void CaptionChanged() override;
    void FontChanged() override;
    void BoundsChanged() override;

private:
    void FitCaption();
    TFrameKind kind_;
};

} // namespace platform
