// Opening an address or a document: the shell's "open" verb, from the shell
// and COM loaded on the first link opened (some of the shell's handlers for
// addresses are COM objects).

#include "Win32Window.h"

#include <shellapi.h>

namespace platform::backend {

std::intptr_t DesktopOpen(const ShellRequest& request) {
    using win32::Widen;
    const std::wstring verb = Widen(request.Verb);
    const std::wstring file = Widen(request.File);
    const std::wstring parameters = Widen(request.Parameters);
    const std::wstring directory = Widen(request.Directory);
    // An empty verb, parameter list or folder is passed as none at all.
    auto orNull = [](const std::wstring& s) { return s.empty() ? nullptr : s.c_str(); };
    constexpr std::intptr_t kOutOfResources = 0; // as ShellExecute says it
    win32::ComReady();
    auto* execute = win32::SystemFunction<decltype(ShellExecuteW)>(L"shell32.dll", "ShellExecuteW");
    if (execute == nullptr) {
        return kOutOfResources;
    }
    HINSTANCE result = execute(static_cast<win32::HWND>(request.Owner), orNull(verb), file.c_str(),
                               orNull(parameters), orNull(directory), request.ShowCommand);
    return reinterpret_cast<std::intptr_t>(result);
}

} // namespace platform::backend
