// The session around the program, as Qt needs it. A desktop login gives
// every program a private runtime folder (XDG_RUNTIME_DIR), a session bus and
// a UTF-8 locale; sudo, cron or a bare terminal may give none of them, and
// then Qt and the libraries under it make up for it in ways a user notices:
// Qt prints a warning and makes a /tmp/runtime-<user> folder, libdbus starts
// a bus of its own (dbus-launch) that outlives the program, and Xlib writes
// the legacy window title in the locale's 8-bit encoding. Here each gap is
// filled for this process alone: the programs the calculator starts (the
// link opener) get the environment without what was set here.

#include "QtSession.h"

#include "Program.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QtGlobal>

#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <langinfo.h>
#include <string>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace platform::qt {

namespace {

bool prepared = false;
// The folder made for the start-up while it lasts, if one was made.
std::string madeFolder;

// The variables set here for this process alone, with the value set.
std::vector<std::pair<const char*, QByteArray>>& OwnVariables() {
    static std::vector<std::pair<const char*, QByteArray>> variables;
    return variables;
}

void SetOwn(const char* name, const QByteArray& value) {
    qputenv(name, value);
    OwnVariables().emplace_back(name, value);
}

std::string Variable(const char* name) {
    return qEnvironmentVariable(name).toStdString();
}

// A folder that may serve as a runtime folder: a folder itself (not a link to
// one), owned by this user, and nobody else's to read or write. Qt accepts
// nothing else.
bool IsPrivateFolder(const std::string& path) {
    struct stat st {};
    return !path.empty() && ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) &&
           st.st_uid == ::geteuid() && (st.st_mode & 07777) == 0700;
}

bool Exists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 || errno != ENOENT;
}

bool IsSocket(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISSOCK(st.st_mode);
}

// The folder made for the start-up, for the signal handler: a fixed buffer
// it can read at any moment.
char madePath[4096];
constexpr int kEndingSignals[] = {SIGTERM, SIGINT, SIGHUP, SIGQUIT};
struct sigaction previousActions[std::size(kEndingSignals)];

// A signal that ends the process while the folder exists removes it first,
// then ends the process as the signal would have.
void RemoveAndEnd(int signal) {
    if (madePath[0] != '\0') {
        ::rmdir(madePath);
    }
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}

void RemoveOnSignals(const std::string& folder) {
    if (folder.size() >= sizeof madePath) {
        return;
    }
    std::memcpy(madePath, folder.c_str(), folder.size() + 1);
    struct sigaction action {};
    action.sa_handler = RemoveAndEnd;
    sigemptyset(&action.sa_mask);
    for (std::size_t i = 0; i < std::size(kEndingSignals); ++i) {
        ::sigaction(kEndingSignals[i], &action, &previousActions[i]);
    }
}

void KeepSignalsAsBefore() {
    if (madePath[0] == '\0') {
        return;
    }
    for (std::size_t i = 0; i < std::size(kEndingSignals); ++i) {
        ::sigaction(kEndingSignals[i], &previousActions[i], nullptr);
    }
    madePath[0] = '\0';
}

// Whether Qt will start on Wayland: asked for by name, or, with no platform
// named, chosen for a Wayland session.
bool WaylandAskedFor() {
    const std::string platform = Variable("QT_QPA_PLATFORM");
    if (!platform.empty()) {
        return platform.starts_with("wayland");
    }
    return !Variable("WAYLAND_DISPLAY").empty() && Variable("XDG_SESSION_TYPE") == "wayland";
}

} // namespace

void PrepareSession() {
    if (prepared) {
        return;
    }
    prepared = true;

    // Without the variable, the user's runtime folder is still where the
    // login manager keeps it while the user has a session. A folder that is
    // not this user's own (su leaves the other user's) is none to look in.
    std::string runtime = Variable("XDG_RUNTIME_DIR");
    if (!runtime.empty() && !IsPrivateFolder(runtime)) {
        runtime.clear();
    } else if (runtime.empty()) {
        const std::string own = "/run/user/" + std::to_string(::geteuid());
        if (IsPrivateFolder(own)) {
            SetOwn("XDG_RUNTIME_DIR", QByteArray::fromStdString(own));
            runtime = own;
        }
    }
    // With no bus address, libdbus looks for the session's bus in the
    // runtime folder and, finding none, starts one of its own; for Qt's
    // accessibility bridge, which asks at start-up. Accessibility goes over
    // the session's bus when there is one; when there is none, nobody is
    // listening, and the bridge is told at once that there is no bus.
    // Without a bus there is no desktop portal either: Qt 6.8 asks the
    // portal for its version as it starts, and a question that can never be
    // answered is one whose watcher it keeps to the end.
    if (Variable("DBUS_SESSION_BUS_ADDRESS").empty() &&
        (runtime.empty() || !IsSocket(runtime + "/bus"))) {
        SetOwn("DBUS_SESSION_BUS_ADDRESS", "disabled:");
        if (Variable("QT_NO_XDG_DESKTOP_PORTAL").empty()) {
            SetOwn("QT_NO_XDG_DESKTOP_PORTAL", "1");
        }
    }
    // The window follows the screen's density by the platform layer's rule,
    // in the screen's own pixels, as on Windows; Qt's scaling by a device
    // pixel ratio on top of it would give the same screen another window.
    // A Wayland compositor scales a window's pixels itself and tells Qt by
    // how much: there Qt's scaling stays, or the window would be drawn small
    // and magnified. A user who set the variable keeps their choice.
    if (!WaylandAskedFor() && Variable("QT_ENABLE_HIGHDPI_SCALING").empty()) {
        SetOwn("QT_ENABLE_HIGHDPI_SCALING", "0");
    }
}

QProcessEnvironment UserEnvironment() {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const auto& [name, value] : OwnVariables()) {
        const QString key = QString::fromLatin1(name);
        if (environment.value(key).toUtf8() == value) {
            environment.remove(key);
        }
    }
    return environment;
}

// Qt's start-up asks for the runtime folder once, only to see whether the
// program runs inside a Flatpak sandbox (which would hold a "flatpak-info"
// file there); without one it warns and makes a folder in /tmp that stays.
// A sandbox always sets the variable, so where it is unset the answer is no,
// and any private folder without that file gives it: the home folder when it
// is private (root's is), or else an empty one made private from the start
// in the temporary folder and removed again as soon as Qt has looked. Nothing
// else reads the variable before it is put back; where not even that
// folder can be made, Qt does as it always did.
//
// A variable naming a folder that is not this user's own gets the same
// answer, and Qt's complaint with it (another user's folder, one anyone may
// write, a file) is never made. Wayland's library, which finds the display's
// socket in that folder (su from a Wayland session), is given the socket's
// whole path instead for that time. Whatever ends the process while a folder
// made here exists (a signal, a failed start) removes it first.
StartupRuntimeFolder::StartupRuntimeFolder() {
    const std::string runtime = Variable("XDG_RUNTIME_DIR");
    if (!runtime.empty() && IsPrivateFolder(runtime)) {
        return;
    }
    std::string folder = Variable("HOME");
    if (!IsPrivateFolder(folder) || Exists(folder + "/flatpak-info")) {
        folder = QFile::encodeName(QDir::tempPath()).toStdString() + "/" +
                 std::string(Program().Name) + "-XXXXXX";
        // The handlers first: a signal may come as soon as the folder exists.
        RemoveOnSignals(folder);
        if (::mkdtemp(madePath) == nullptr) {
            KeepSignalsAsBefore();
            return;
        }
        folder = madePath;
        madeFolder = folder;
    }
    if (!runtime.empty()) {
        runtime_ = QByteArray::fromStdString(runtime);
        const QByteArray display = qgetenv("WAYLAND_DISPLAY");
        if (!display.isEmpty() && !display.startsWith('/')) {
            waylandDisplay_ = display;
            qputenv("WAYLAND_DISPLAY", runtime_ + '/' + display);
        }
    }
    set_ = qputenv("XDG_RUNTIME_DIR", QByteArray::fromStdString(folder));
}

StartupRuntimeFolder::~StartupRuntimeFolder() {
    if (set_) {
        if (runtime_.isEmpty()) {
            qunsetenv("XDG_RUNTIME_DIR");
        } else {
            qputenv("XDG_RUNTIME_DIR", runtime_);
        }
        if (!waylandDisplay_.isEmpty()) {
            qputenv("WAYLAND_DISPLAY", waylandDisplay_);
        }
    }
    Abandon();
}

void StartupRuntimeFolder::Abandon() {
    if (!madeFolder.empty()) {
        ::rmdir(madeFolder.c_str());
        madeFolder.clear();
    }
    KeepSignalsAsBefore();
}

// Qt itself treats all text as UTF-8, but Xlib, which writes the legacy
// window title (WM_NAME) for window managers that read no other, converts
// from the C library's locale: under LANG=C, or a Russian locale that was
// never generated, the title came out as mojibake. Only the character
// encoding changes, to UTF-8 in the user's own language where the system has
// that locale, else C.UTF-8; messages, numbers and dates stay as they were.
void UseUtf8Codeset() {
    const char* codeset = nl_langinfo(CODESET);
    if (::strcasecmp(codeset, "UTF-8") == 0 || ::strcasecmp(codeset, "utf8") == 0) {
        return;
    }
    const char* current = std::setlocale(LC_CTYPE, nullptr);
    std::string language = current != nullptr ? current : "C";
    language = language.substr(0, language.find_first_of(".@"));
    if (std::setlocale(LC_CTYPE, (language + ".UTF-8").c_str()) == nullptr) {
        std::setlocale(LC_CTYPE, "C.UTF-8");
    }
}

bool OnWayland() {
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

} // namespace platform::qt
