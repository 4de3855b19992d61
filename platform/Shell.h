#pragma once

// Handing a document or a web address to the user's default program, the way
// the desktop shell's "open" verb does.

#include "Components.h"

#include <cstdint>
#include <functional>

namespace platform {

using HWND = void*;

inline constexpr int SW_SHOW = 5;

struct ShellRequest {
    HWND Owner;
    String Verb;
    String File;
    String Parameters;
    String Directory;
    int ShowCommand;
    bool operator==(const ShellRequest&) const = default;
};

// Starts the default program for `file` and returns without waiting for it.
// Returns a value above 32 when the hand-over succeeded, as the shell does.
std::intptr_t ShellExecute(HWND owner, const String& verb, const String& file,
                           const String& parameters, const String& directory, int showCommand);

// Replaces what ShellExecute does, e.g. with a recording stand-in in tests.
// An empty function restores the desktop's own. Returns the previous one.
using ShellOpener = std::function<std::intptr_t(const ShellRequest&)>;
ShellOpener SetShellOpener(ShellOpener opener);

} // namespace platform
