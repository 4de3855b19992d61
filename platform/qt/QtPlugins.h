#pragma once

// Why Qt could not start on any platform plugin, in the program's words.
// Qt says what it looked for and what it has only as it gives up: a warning
// for each plugin it could not find, then a fatal message listing the ones
// it has. From those words the user is told which plugin was asked for and
// which ones this Qt has, and to install Qt's Wayland plugin only where
// Wayland was asked for (or chosen for a Wayland session) and is missing.

#include "Program.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <string>

namespace platform::qt {

// What Qt said while it looked for its plugin, in order, in the words of
// the program these facts describe. Nothing when it found one (it may still
// have failed to connect).
std::optional<std::string> NoPluginReason(const QStringList& said, const ProgramFacts& facts);

} // namespace platform::qt
