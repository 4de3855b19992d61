#include "Peer.h"
#include "QtConvert.h"
#include "QtSession.h"

#include <QProcess>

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
    QProcess opener;
    opener.setProgram(QStringLiteral("xdg-open"));
    opener.setArguments({qt::ToQString(request.File)});
    opener.setProcessEnvironment(qt::UserEnvironment());
    opener.setStandardInputFile(QProcess::nullDevice());
    opener.setStandardOutputFile(QProcess::nullDevice());
    opener.setStandardErrorFile(QProcess::nullDevice());
    return opener.startDetached() ? 33 : 2;
}

} // namespace platform::backend
