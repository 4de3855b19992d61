#pragma once

// What the Qt backend tells an X11 window manager that Qt itself cannot say.
// On any other platform (Wayland, offscreen) these do nothing.

#include "FormTypes.h"

class QWidget;

namespace platform::qt {

// The Motif hints window managers read for what a window offers, as its
// frame says: moving always, the rest as the frame has it. Qt's own hints
// always offer resizing.
void SetWindowFunctions(QWidget* window, const TWindowFrame& frame);

} // namespace platform::qt
