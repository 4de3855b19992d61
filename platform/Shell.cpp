#include "Shell.h"

#include "Peer.h"

#include <utility>

namespace platform {

namespace {
ShellOpener opener;
}

std::intptr_t ShellExecute(HWND owner, const String& verb, const String& file,
                           const String& parameters, const String& directory, int showCommand) {
    const ShellRequest request{owner, verb, file, parameters, directory, showCommand};
    return opener ? opener(request) : backend::DesktopOpen(request);
}

ShellOpener SetShellOpener(ShellOpener replacement) {
    return std::exchange(opener, std::move(replacement));
}

} // namespace platform
