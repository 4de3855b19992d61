#pragma once

// What a backend needs to know of the program it runs: facts that belong to
// the product, not to any toolkit. The program's entry hands them to the
// application object (TApplication::Initialize); the backends read them
// through Program(), and are tied to no program at link time.

#include <span>
#include <string_view>

namespace platform {

struct ProgramFacts {
    // The executable's name, which starts every message the program prints.
    std::string_view Name = {};
    // The name of its desktop entry and icon on a free desktop.
    std::string_view DesktopId = {};
    // Start-up failures, in the user's language. The first is followed by
    // one of the reasons after a colon; a reason with "%s" takes what the
    // toolkit names (a plugin, a system error).
    std::string_view CannotOpenWindow = {};
    std::string_view NoDisplay = {};
    // No platform plugin found: the first "%s" takes the plugins asked for,
    // the second the ones the toolkit has. Wayland's plugin asked for and
    // missing has its own reason, which says how to install it.
    std::string_view NoPlatformPlugin = {};
    std::string_view NoWaylandPlugin = {};
    std::string_view CannotConnect = {};
    std::string_view ToolkitFailure = {};
    // The address space ran out (ulimit -v).
    std::string_view OutOfMemory = {};
    // The display went away while the window was open; "%s" takes its name.
    std::string_view DisplayLost = {};
    // The context menu of a read-only edit box.
    std::string_view CopyCommand = {};
    std::string_view SelectAllCommand = {};
    // Font files to use when the desktop lacks the window's font.
    std::span<const std::string_view> FallbackFontFiles = {};
};

// The facts the program handed over; empty ones before it did.
const ProgramFacts& Program();

} // namespace platform
