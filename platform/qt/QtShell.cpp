#include "Peer.h"
#include "QtConvert.h"

#include <QProcess>

namespace platform::backend {

// The freedesktop way: xdg-open picks the user's default program. It starts
// from an argument vector, never a shell, detached: nothing waits for it and
// no zombie is left behind.
std::intptr_t DesktopOpen(const ShellRequest& request) {
    if (request.Verb != "open" || request.File.empty()) {
        return 0;
    }
    const bool started =
        QProcess::startDetached(QStringLiteral("xdg-open"), {qt::ToQString(request.File)});
    return started ? 33 : 2;
}

} // namespace platform::backend
