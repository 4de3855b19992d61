// The Motif window-manager hints, written to the X server through the
// connection Qt already has.

#include "QtX11.h"

#include <QGuiApplication>
#include <QWidget>

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace platform::qt {

namespace {

// _MOTIF_WM_HINTS: flags, functions, decorations, input mode, status.
enum : std::uint32_t {
    kHintFunctions = 1,
    kHintDecorations = 2,

    kFunctionResize = 2,
    kFunctionMove = 4,
    kFunctionMinimize = 8,
    kFunctionMaximize = 16,
    kFunctionClose = 32,

    kDecorBorder = 2,
    kDecorResizeHandles = 4,
    kDecorTitle = 8,
    kDecorMenu = 16,
    kDecorMinimize = 32,
    kDecorMaximize = 64,
};

} // namespace

xcb_connection_t* X11Connection() {
    // Qt's offscreen platform answers to the X11 interface too, without a
    // connection of its own.
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr || QGuiApplication::platformName() != QLatin1String("xcb")) {
        return nullptr;
    }
    return x11->connection();
}

std::uint32_t X11Atom(const char* name) {
    xcb_connection_t* connection = X11Connection();
    if (connection == nullptr) {
        return XCB_ATOM_NONE;
    }
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection,
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
        nullptr);
    const xcb_atom_t atom = reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return atom;
}

void SetWindowFunctions(QWidget* window, const TWindowFrame& frame) {
    xcb_connection_t* connection = X11Connection();
    if (connection == nullptr) {
        return;
    }
    std::uint32_t functions = kFunctionMove;
    std::uint32_t decorations = frame.Titled ? kDecorBorder | kDecorTitle : 0;
    if (frame.Resizable) {
        functions |= kFunctionResize;
        decorations |= kDecorResizeHandles;
    }
    if (frame.SystemMenu) {
        functions |= kFunctionClose;
        decorations |= kDecorMenu;
    }
    if (frame.MinimizeBox) {
        functions |= kFunctionMinimize;
        decorations |= kDecorMinimize;
    }
    if (frame.MaximizeBox) {
        functions |= kFunctionMaximize;
        decorations |= kDecorMaximize;
    }

    const xcb_atom_t atom = X11Atom("_MOTIF_WM_HINTS");
    if (atom == XCB_ATOM_NONE) {
        return;
    }
    const std::uint32_t hints[5] = {kHintFunctions | kHintDecorations, functions, decorations, 0,
                                    0};
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE,
                        static_cast<xcb_window_t>(window->winId()), atom, atom, 32, 5, hints);
    xcb_flush(connection);
}

} // namespace platform::qt
