// Looks at a running program's window from outside, as assistive tools do:
// finds the shown top-level window by its title and prints it and each control
// inside it, one per line: class, text, screen rectangle, check state (buttons), and
// whether it has the keyboard focus. Text is UTF-8, fields are tab-separated.
//
//   window-probe.exe TITLE [SECONDS]     waits up to SECONDS (default 20)

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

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
    // SMTO_ABORTIFHUNG; the limit only keeps a hung program from hanging the
    // probe too.
    wchar_t buffer[512] = {};
    DWORD_PTR copied = 0;
    SendMessageTimeoutW(hwnd, WM_GETTEXT, 512, reinterpret_cast<LPARAM>(buffer), SMTO_NORMAL, 30000,
                        &copied);
    return std::wstring(buffer, copied);
}

struct Context {
    HWND focus;
};

BOOL CALLBACK PrintControl(HWND hwnd, LPARAM data) {
    const auto* context = reinterpret_cast<const Context*>(data);
    wchar_t cls[64] = {};
    GetClassNameW(hwnd, cls, 64);
    RECT r{};
    GetWindowRect(hwnd, &r);
    std::string check = "-";
    if (lstrcmpiW(cls, L"Button") == 0) {
        check = std::to_string(SendMessageW(hwnd, BM_GETCHECK, 0, 0));
    }
    Write(Utf8(cls) + "\t" + Utf8(TextOf(hwnd)) + "\t" + std::to_string(r.left) + " " +
          std::to_string(r.top) + " " + std::to_string(r.right) + " " + std::to_string(r.bottom) +
          "\t" + check + "\t" + (hwnd == context->focus ? "focus" : "-") + "\n");
    return TRUE;
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 2) {
        Write("usage: window-probe TITLE [SECONDS]\n");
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
    const DWORD thread = GetWindowThreadProcessId(window, &processId);
    if (HANDLE process = OpenProcess(SYNCHRONIZE | PROCESS_QUERY_INFORMATION, FALSE, processId)) {
        WaitForInputIdle(process, static_cast<DWORD>(seconds) * 1000);
        CloseHandle(process);
    }
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    GetGUIThreadInfo(thread, &info);
    Context context{info.hwndFocus};
    // First the window itself: its client area on the screen and, in place of
    // a check state, its window style.
    RECT client{};
    GetClientRect(window, &client);
    MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&client), 2);
    Write("Window\t" + Utf8(TextOf(window)) + "\t" + std::to_string(client.left) + " " +
          std::to_string(client.top) + " " + std::to_string(client.right) + " " +
          std::to_string(client.bottom) + "\t" +
          std::to_string(static_cast<unsigned long>(GetWindowLongW(window, GWL_STYLE))) + "\t-\n");
    EnumChildWindows(window, PrintControl, reinterpret_cast<LPARAM>(&context));
    return 0;
}
