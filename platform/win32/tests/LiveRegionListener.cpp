// Listens, as a screen reader does, for live regions that change in any
// program on this desktop, and prints one line for each event: the class of
// the window it names, that window's text as the event arrives, and "client"
// when it names the window's client area itself (OBJID_CLIENT, CHILDID_SELF),
// tab-separated, in UTF-8. It prints "listening" once its hook is in place,
// and ends after COUNT events, or after SECONDS with status 1.
//
//   live-region-listener.exe COUNT SECONDS

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <cstdlib>
#include <string>

namespace {

int wanted = 0;
int heard = 0;

void Write(const std::wstring& text) {
    const int length = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()),
                                           nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), out.data(), length,
                        nullptr, nullptr);
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), out.data(), static_cast<DWORD>(out.size()), &written,
              nullptr);
}

void CALLBACK Heard(HWINEVENTHOOK, DWORD, HWND hwnd, LONG object, LONG child, DWORD, DWORD) {
    wchar_t cls[64] = {};
    GetClassNameW(hwnd, cls, 64);
    // WM_GETTEXT, which another process's edit box answers; the limit only
    // keeps a hung program from hanging the listener.
    wchar_t text[512] = {};
    DWORD_PTR copied = 0;
    SendMessageTimeoutW(hwnd, WM_GETTEXT, 512, reinterpret_cast<LPARAM>(text), SMTO_NORMAL, 30000,
                        &copied);
    const bool client = object == OBJID_CLIENT && child == CHILDID_SELF;
    Write(std::wstring(cls) + L"\t" + std::wstring(text, copied) + L"\t" +
          (client ? L"client" : L"other") + L"\n");
    if (++heard >= wanted) {
        PostQuitMessage(0);
    }
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 3) {
        Write(L"usage: live-region-listener COUNT SECONDS\n");
        return 2;
    }
    wanted = _wtoi(argv[1]);
    const HWINEVENTHOOK hook =
        SetWinEventHook(EVENT_OBJECT_LIVEREGIONCHANGED, EVENT_OBJECT_LIVEREGIONCHANGED, nullptr,
                        Heard, 0, 0, WINEVENT_OUTOFCONTEXT | WINEVENT_SKIPOWNPROCESS);
    if (hook == nullptr) {
        Write(L"no hook\n");
        return 2;
    }
    Write(L"listening\n");
    SetTimer(nullptr, 0, static_cast<UINT>(_wtoi(argv[2])) * 1000, nullptr);
    MSG msg{};
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        if (msg.message == WM_TIMER) {
            break;
        }
        DispatchMessageW(&msg);
    }
    UnhookWinEvent(hook);
    return heard >= wanted ? 0 : 1;
}
