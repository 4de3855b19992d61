// The line a user gets when Qt finds no platform plugin, from Qt 6.4's own
// words as it gives up: the plugins asked for and the ones this Qt has are
// named, and the Wayland plugin's package is suggested only where Wayland
// was asked for and Qt has no plugin for it. (The program itself, with
// Debian's Qt and its Wayland plugin installed, is run in no-display.sh.)

#include "CalculatorFacts.h"
#include "QtPlugins.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using platform::qt::NoPluginReason;

QString NotFound(const char* plugin) {
    return QStringLiteral("Could not find the Qt platform plugin \"%1\" in \"\"")
        .arg(QLatin1String(plugin));
}

QString GaveUp(const char* available) {
    return QStringLiteral("This application failed to start because no Qt platform plugin could "
                          "be initialized. Reinstalling the application may fix this problem.\n\n"
                          "Available platform plugins are: %1.\n")
        .arg(QLatin1String(available));
}

constexpr const char* kWithWayland =
    "wayland-egl, minimal, linuxfb, offscreen, xcb, eglfs, vnc, vkkhrdisplay, minimalegl, wayland";
constexpr const char* kWithoutWayland =
    "minimal, linuxfb, offscreen, xcb, eglfs, vnc, vkkhrdisplay, minimalegl";

TEST(NoPlatformPlugin, NamesThePluginAskedForAndTheOnesThereAre) {
    struct Case {
        const char* what;
        QStringList said;
        std::string line; // empty: no reason of this kind
    };
    const std::vector<Case> cases = {
        {"an unknown plugin, Wayland's installed",
         {NotFound("nonsense"), GaveUp(kWithWayland)},
         "нет модуля Qt «nonsense»; в этой установке Qt есть: eglfs, linuxfb, minimal, "
         "minimalegl, offscreen, vkkhrdisplay, vnc, wayland, wayland-egl, xcb (выберите один из "
         "них в QT_QPA_PLATFORM)"},
        {"an unknown plugin, no Wayland's",
         {NotFound("nonsense"), GaveUp(kWithoutWayland)},
         "нет модуля Qt «nonsense»; в этой установке Qt есть: eglfs, linuxfb, minimal, "
         "minimalegl, offscreen, vkkhrdisplay, vnc, xcb (выберите один из них в QT_QPA_PLATFORM)"},
        {"Wayland asked for or chosen, not installed",
         {NotFound("wayland"), GaveUp(kWithoutWayland)},
         "нет модуля Qt «wayland» для дисплея Wayland: установите пакет qt6-wayland (в этой "
         "установке Qt есть: eglfs, linuxfb, minimal, minimalegl, offscreen, vkkhrdisplay, vnc, "
         "xcb)"},
        {"Wayland first of two, neither there",
         {NotFound("wayland-egl"), NotFound("nonsense"), GaveUp(kWithoutWayland)},
         "нет модуля Qt «wayland-egl» для дисплея Wayland: установите пакет qt6-wayland (в этой "
         "установке Qt есть: eglfs, linuxfb, minimal, minimalegl, offscreen, vkkhrdisplay, vnc, "
         "xcb)"},
        {"a plugin found that could not connect",
         {QStringLiteral("Could not load the Qt platform plugin \"xcb\" in \"\" even though it was "
                         "found."),
          GaveUp(kWithWayland)},
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<std::string> reason = NoPluginReason(c.said, CalculatorFacts());
        EXPECT_EQ(reason.value_or(""), c.line);
    }
}

} // namespace
