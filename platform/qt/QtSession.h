#pragma once

// What the Qt backend makes of the session it was started in: the user's
// environment as it came, for the programs the calculator starts, and the
// few adjustments the process itself needs where the session left something
// out (no runtime folder, no session bus, a locale that is not UTF-8).

#include <QProcessEnvironment>

namespace platform::qt {

// Before the toolkit starts: finds the user's runtime folder where the
// session did not name it, and where the session has no bus, tells D-Bus so
// instead of letting it start one.
void PrepareSession();

// The environment without what PrepareSession set, for the programs the
// calculator starts.
QProcessEnvironment UserEnvironment();

// While one exists, the toolkit's start-up finds a private runtime folder
// even where the session set none (sudo, cron) or named one that is not
// this user's own (su: another user's; a folder anyone may write; a file).
class StartupRuntimeFolder {
public:
    StartupRuntimeFolder();
    ~StartupRuntimeFolder();
    StartupRuntimeFolder(const StartupRuntimeFolder&) = delete;
    StartupRuntimeFolder& operator=(const StartupRuntimeFolder&) = delete;
    // A start-up that fails ends the process at once: the folder made for
    // it, if any, goes first.
    static void Abandon();

private:
    bool set_ = false;
    QByteArray runtime_;        // the session's XDG_RUNTIME_DIR, if it set one
    QByteArray waylandDisplay_; // WAYLAND_DISPLAY, if it was made absolute
};

// Once the toolkit has applied the user's locale: text handed to Xlib in the
// locale's encoding (the legacy window title) is UTF-8 whatever the locale.
void UseUtf8Codeset();

// Once the toolkit has started: whether it runs on one of its Wayland
// plugins.
bool OnWayland();

} // namespace platform::qt
