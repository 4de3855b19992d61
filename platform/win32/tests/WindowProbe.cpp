// Looks at a running program's window from outside, as assistive tools do:
// finds the shown top-level window by its title and prints it (its client
// area) and each control inside it, one per line: class, text, screen
// rectangle and the role its accessible object gives screen readers (a
// number, ROLE_SYSTEM_*). Text is UTF-8, fields are tab-separated. With TEXT
// it then does the default action of the control of that text, as a screen
// reader's user does.
//
//   window-probe.exe TITLE [SECONDS [TEXT]]     waits up to SECONDS (default 20)
//
// Exits with 1 when no window appeared, 3 when the action could not be done.

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <oleacc.h>

#include <cstdlib>
#include <string>

namespace {

std::string Utf8(const std::wstring& text) {
    const int length = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()),
                                           nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), out.data(), length,
                        nullptr, nullptr);
    return out;
}

void Write(const std::string& text) {
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), text.data(), static_cast<DWORD>(text.size()),
              &written, nullptr);
}

std::wstring TextOf(HWND hwnd) {
    // WM_GETTEXT, not GetWindowText: that one does not ask another process's edit box.
    // A program busy for a few seconds on a loaded machine is not hung, so no
    // SMTO_ABORTIFHUNG (a program whose start took more than five seconds
    // counts as hung until it runs its message loop); the limit only keeps a
    // hung program from hanging the probe too.
    wchar_t buffer[512] = {};
    DWORD_PTR copied = 0;
    SendMessageTimeoutW(hwnd, WM_GETTEXT, 512, reinterpret_cast<LPARAM>(buffer), SMTO_NORMAL, 30000,
                        &copied);
    return std::wstring(buffer, copied);
}

struct Context {
    const wchar_t* act; // the text of the control to act on, or none
    bool acted;
};

// The client area's accessible object, from the program's own answer.
IAccessible* AccessibleOf(HWND hwnd) {
    IAccessible* object = nullptr;
    if (FAILED(AccessibleObjectFromWindow(hwnd, static_cast<DWORD>(OBJID_CLIENT),
                                          __uuidof(IAccessible),
                                          reinterpret_cast<void**>(&object)))) {
        return nullptr;
    }
    return object;
}

VARIANT Self() {
    VARIANT self{};
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    return self;
}

std::string RoleOf(HWND hwnd) {
    IAccessible* object = AccessibleOf(hwnd);
    if (object == nullptr) {
        return "-";
    }
    VARIANT role{};
    std::string text = "-";
    if (SUCCEEDED(object->get_accRole(Self(), &role)) && role.vt == VT_I4) {
        text = std::to_string(role.lVal);
    }
    VariantClear(&role);
    object->Release();
    return text;
}

bool DoDefaultAction(HWND hwnd) {
    IAccessible* object = AccessibleOf(hwnd);
    if (object == nullptr) {
        return false;
    }
    const bool done = SUCCEEDED(object->accDoDefaultAction(Self()));
    object->Release();
    return done;
}

BOOL CALLBACK PrintControl(HWND hwnd, LPARAM data) {
    auto* context = reinterpret_cast<Context*>(data);
    wchar_t cls[64] = {};
    GetClassNameW(hwnd, cls, 64);
    RECT r{};
    GetWindowRect(hwnd, &r);
    const std::wstring text = TextOf(hwnd);
    Write(Utf8(cls) + "\t" + Utf8(text) + "\t" + std::to_string(r.left) + " " +
          std::to_string(r.top) + " " + std::to_string(r.right) + " " + std::to_string(r.bottom) +
          "\t" + RoleOf(hwnd) + "\n");
    if (context->act != nullptr && !context->acted && text == context->act) {
        context->acted = DoDefaultAction(hwnd);
    }
    return TRUE;
}

// The rectangles are wanted in the screen's own pixels, as the program
// itself sees them. A tool that does not say it knows of densities gets
// every rectangle scaled to 96 dpi on a denser screen (Wine does so from
// version 9), so the probe says it is aware of each screen's own. Looked
// up by name: older systems lack the call.
void SeeTheScreensOwnPixels() {
    using SetContext = BOOL(WINAPI*)(DPI_AWARENESS_CONTEXT);
    if (HMODULE user32 = GetModuleHandleW(L"user32.dll")) {
        if (auto set = reinterpret_cast<SetContext>(
                reinterpret_cast<void*>(GetProcAddress(user32, "SetProcessDpiAwarenessContext")))) {
            set(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
        }
    }
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    SeeTheScreensOwnPixels();
    if (argc < 2) {
        Write("usage: window-probe TITLE [SECONDS [TEXT]]\n");
        return 2;
    }
    const int seconds = argc > 2 ? _wtoi(argv[2]) : 20;
    HWND window = nullptr;
    for (int waited = 0; window == nullptr && waited <= seconds * 10; ++waited) {
        window = FindWindowW(nullptr, argv[1]);
        if (window != nullptr && !IsWindowVisible(window)) {
            window = nullptr; // created, not shown yet
        }
        if (window == nullptr) {
            Sleep(100);
        }
    }
    if (window == nullptr) {
        Write("no window\n");
        return 1;
    }
    // A window may show while its program is still starting up: look only once
    // the program waits for input, as a user's first click would.
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    if (HANDLE process = OpenProcess(SYNCHRONIZE | PROCESS_QUERY_INFORMATION, FALSE, processId)) {
        WaitForInputIdle(process, static_cast<DWORD>(seconds) * 1000);
        CloseHandle(process);
    }
    Context context{argc > 3 ? argv[3] : nullptr, false};
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    // First the window itself, with its client area on the screen.
    RECT client{};
    GetClientRect(window, &client);
    MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&client), 2);
    Write("Window\t" + Utf8(TextOf(window)) + "\t" + std::to_string(client.left) + " " +
          std::to_string(client.top) + " " + std::to_string(client.right) + " " +
          std::to_string(client.bottom) + "\t" + RoleOf(window) + "\n");
    EnumChildWindows(window, PrintControl, reinterpret_cast<LPARAM>(&context));
    return context.act != nullptr && !context.acted ? 3 : 0;
}
