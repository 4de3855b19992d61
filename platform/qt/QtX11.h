#pragma once

// What the Qt backend tells an X11 window manager that Qt itself cannot say,
// over the connection Qt already has. On any other platform (Wayland,
// offscreen) there is no connection and these do nothing.

#include "FormTypes.h"

#include <cstdint>

class QWidget;
struct xcb_connection_t;

namespace platform::qt {

// Qt's connection to the X server; nullptr on any other platform.
xcb_connection_t* X11Connection();
// The atom of that name on the X server, interned if new; none without one.
std::uint32_t X11Atom(const char* name);

// The Motif hints window managers read for what a window offers, as its
// frame says: moving always, the rest as the frame has it. Qt's own hints
// always offer resizing.
void SetWindowFunctions(QWidget* window, const TWindowFrame& frame);

} // namespace platform::qt
