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
#include <QtGlobal>

#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <cstring>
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

} // namespace

void PrepareSession() {
    if (prepared) {
        return;
    }
    prepared = true;

    // Without the variable, the user's runtime folder is still where the
    // login manager keeps it while the user has a session.
    std::string runtime = Variable("XDG_RUNTIME_DIR");
    if (runtime.empty()) {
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
    if (Variable("DBUS_SESSION_BUS_ADDRESS").empty() &&
        (runtime.empty() || !IsSocket(runtime + "/bus"))) {
        SetOwn("DBUS_SESSION_BUS_ADDRESS", "disabled:");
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
// else reads the variable before it is taken away; where not even that
// folder can be made, Qt does as it always did.
StartupRuntimeFolder::StartupRuntimeFolder() {
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        return;
    }
    std::string folder = Variable("HOME");
    if (!IsPrivateFolder(folder) || Exists(folder + "/flatpak-info")) {
        folder = QFile::encodeName(QDir::tempPath()).toStdString() + "/" +
                 std::string(Program().Name) + "-XXXXXX";
        if (::mkdtemp(folder.data()) == nullptr) {
            return;
        }
        madeFolder = folder;
    }
    set_ = qputenv("XDG_RUNTIME_DIR", QByteArray::fromStdString(folder));
}

StartupRuntimeFolder::~StartupRuntimeFolder() {
    if (set_) {
        qunsetenv("XDG_RUNTIME_DIR");
    }
    Abandon();
}

void StartupRuntimeFolder::Abandon() {
    if (!madeFolder.empty()) {
        ::rmdir(madeFolder.c_str());
        madeFolder.clear();
    }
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

} // namespace platform::qt
