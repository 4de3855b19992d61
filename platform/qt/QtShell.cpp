// Opening an address with the desktop's default program (xdg-open).

#include "Peer.h"
#include "QtConvert.h"
#include "QtSession.h"

#include <QProcess>

#include <cerrno>
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace platform::qt {

namespace {

// Waits for one child to end, so that it leaves no zombie behind.
void* Reap(void* child) {
    const auto pid = static_cast<pid_t>(reinterpret_cast<std::intptr_t>(child));
    while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
    return nullptr;
}

// Qt's way needs half a dozen free descriptors in this process for a moment
// (its null devices and the pipes that report the start). Where the process
// runs with its last few, the opener is started as the C library's
// posix_spawn does it, which needs none: the child itself puts the null
// device on its standard streams, each in place of the one it closes first.
// It is then this process's own child, waited for by a small thread of its
// own so that it is not left as a zombie.
bool SpawnWithoutDescriptors(const QString& program, const QString& argument,
                             const QProcessEnvironment& environment) {
    const std::string file = program.toStdString();
    std::string address = argument.toStdString();
    std::vector<std::string> variables;
    for (const QString& entry : environment.toStringList()) {
        variables.push_back(entry.toStdString());
    }
    std::vector<char*> argv{const_cast<char*>(file.c_str()), address.data(), nullptr};
    std::vector<char*> envp;
    for (std::string& v : variables) {
        envp.push_back(v.data());
    }
    envp.push_back(nullptr);

    posix_spawn_file_actions_t streams;
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_init(&streams);
    posix_spawnattr_init(&attributes);
    posix_spawn_file_actions_addopen(&streams, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&streams, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&streams, 2, "/dev/null", O_WRONLY, 0);
    // The opener starts with no signal blocked or ignored by the toolkit,
    // in a session of its own, as a detached one would.
    sigset_t none;
    sigset_t all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setflags(&attributes,
                             POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSID);
    pid_t pid = 0;
    const int failed =
        posix_spawnp(&pid, file.c_str(), &streams, &attributes, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&streams);
    posix_spawnattr_destroy(&attributes);
    if (failed != 0) {
        return false;
    }
    pthread_attr_t small;
    pthread_attr_init(&small);
    pthread_attr_setstacksize(&small, 64 * 1024);
    pthread_attr_setdetachstate(&small, PTHREAD_CREATE_DETACHED);
    pthread_t reaper;
    if (pthread_create(&reaper, &small, Reap,
                       reinterpret_cast<void*>(static_cast<std::intptr_t>(pid))) != 0) {
        // Without a thread to spare, it is reaped only when nothing waits:
        // the opener has started all the same.
        (void)::waitpid(pid, nullptr, WNOHANG);
    }
    pthread_attr_destroy(&small);
    return true;
}

} // namespace

} // namespace platform::qt

namespace platform::backend {

// The freedesktop way: xdg-open picks the user's default program. It starts
// from an argument vector, never a shell, detached: nothing waits for it and
// no zombie is left behind. It gets the user's environment as the program
// found it, and nothing of the program's terminal: what the opener or the
// browser it starts has to say ("no method available for opening…") is not
// the calculator's to print.
std::intptr_t DesktopOpen(const ShellRequest& request) {
    if (request.Verb != "open" || request.File.empty()) {
        return 0;
    }
    const QString program = QStringLiteral("xdg-open");
    const QString address = qt::ToQString(request.File);
    const QProcessEnvironment environment = qt::UserEnvironment();
    QProcess opener;
    opener.setProgram(program);
    opener.setArguments({address});
    opener.setProcessEnvironment(environment);
    opener.setStandardInputFile(QProcess::nullDevice());
    opener.setStandardOutputFile(QProcess::nullDevice());
    opener.setStandardErrorFile(QProcess::nullDevice());
    if (opener.startDetached()) {
        return 33;
    }
    return qt::SpawnWithoutDescriptors(program, address, environment) ? 33 : 2;
}

} // namespace platform::backend
