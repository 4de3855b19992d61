#pragma once

// What the Qt backend tells an X11 window manager that Qt itself cannot say.
// On any other platform (Wayland, offscreen) these do nothing.

#include "FormTypes.h"

class QWidget;

namespace platform::qt {

// The Motif hints window managers read for what a window offers: moving and
// closing always, minimizing and maximizing as the border icons say, resizing
// only for a sizeable border. Qt's own hints always offer resizing.
void SetWindowFunctions(QWidget* window, TBorderStyle style, TBorderIcons icons);

} // namespace platform::qt
