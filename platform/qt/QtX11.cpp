// The Motif window-manager hints, written to the X server through the
// connection Qt already has.

#include "QtX11.h"

#include <QGuiApplication>
#include <QWidget>

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>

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

void SetWindowFunctions(QWidget* window, const TWindowFrame& frame) {
    // Qt's offscreen platform answers to the X11 interface too, without a
    // connection of its own.
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 != nullptr ? x11->connection() : nullptr;
    if (connection == nullptr || QGuiApplication::platformName() != QLatin1String("xcb")) {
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

    static constexpr char kName[] = "_MOTIF_WM_HINTS";
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, sizeof kName - 1, kName), nullptr);
    if (atom == nullptr) {
        return;
    }
    const std::uint32_t hints[5] = {kHintFunctions | kHintDecorations, functions, decorations, 0,
                                    0};
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE,
                        static_cast<xcb_window_t>(window->winId()), atom->atom, atom->atom, 32, 5,
                        hints);
    xcb_flush(connection);
    std::free(atom);
}

} // namespace platform::qt
