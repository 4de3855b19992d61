// The scenarios' driver on the Win32 backend, run as a Windows program (under
// Wine in our tests). Input goes in as a user's does: SendInput puts mouse
// moves, button presses and key strokes into the system's input queue at the
// controls' real places on the screen, and the program's own message loop,
// dialog keys included, takes them from there. After each action the driver
// runs that loop until the system has handed over the last of the input and
// nothing is left waiting. What the screen shows is read from the windows
// themselves: check marks, edit text, the focus, the window's state, frame,
// place and client area, and a label's colour and underline from the pixels
// it drew. What screen readers hear is heard as they hear it: the driver
// listens for the live regions that change and reads each one's accessible
// object as the event arrives.

#include "Driver.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <oleacc.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <vector>

// Windows 8's event for a changed live region, which the headers we build
// with may not know.
#ifndef EVENT_OBJECT_LIVEREGIONCHANGED
#define EVENT_OBJECT_LIVEREGIONCHANGED 0x8019
#endif

namespace scenarios {

namespace {

using Clock = std::chrono::steady_clock;

// Only a hung program takes this long; a busy machine is slow, not stuck.
constexpr auto kPatience = std::chrono::seconds(30);

HWND WindowOf(const TControl& control) {
    return static_cast<HWND>(control.Handle());
}

// The control whose window is `hwnd`, searched through everything the
// component owns.
const TControl* ControlOf(const TComponent& owner, HWND hwnd) {
    for (int i = 0; i < owner.ComponentCount(); ++i) {
        const TComponent* c = owner.Components(i);
        if (const auto* control = dynamic_cast<const TControl*>(c);
            control != nullptr && WindowOf(*control) == hwnd) {
            return control;
        }
        if (const TControl* found = ControlOf(*c, hwnd)) {
            return found;
        }
    }
    return nullptr;
}

RECT ScreenRect(HWND hwnd) {
    RECT r{};
    GetWindowRect(hwnd, &r);
    return r;
}

// The messages the program's loop takes from its queue, as it takes them.
std::vector<MSG> taken;

LRESULT CALLBACK RecordTaken(int code, WPARAM removed, LPARAM message) {
    if (code == HC_ACTION && removed == PM_REMOVE) {
        taken.push_back(*reinterpret_cast<const MSG*>(message));
    }
    return CallNextHookEx(nullptr, code, removed, message);
}

bool Taken(const std::function<bool(const MSG&)>& which) {
    return std::any_of(taken.begin(), taken.end(), which);
}

// Nothing for the program to handle: no input, posted or sent message, and
// no window waiting to be painted. Timers (a caret's blinking) do not count.
bool Idle() {
    return (HIWORD(GetQueueStatus(QS_ALLINPUT)) & ~QS_TIMER) == 0;
}

// Runs the program's message loop until `done` holds and the queue is idle,
// waiting for the system between rounds.
bool RunLoopUntil(const std::function<bool()>& done) {
    const auto end = Clock::now() + kPatience;
    for (;;) {
        Application->ProcessMessages();
        if (done() && Idle()) {
            return true;
        }
        if (Clock::now() > end) {
            return false;
        }
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    }
}

std::wstring Widen(const char* utf8) {
    const int length = MultiByteToWideChar(CP_UTF8, 0, utf8, -1, nullptr, 0);
    std::wstring text(static_cast<std::size_t>(std::max(length, 1)), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8, -1, text.data(), length);
    text.resize(text.size() - 1);
    return text;
}

String Narrow(const std::wstring& text) {
    const int size = static_cast<int>(text.size());
    const int length =
        WideCharToMultiByte(CP_UTF8, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
    String out(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), size, out.data(), length, nullptr, nullptr);
    return out;
}

// What screen readers have heard since the window was shown, in order: for
// each live region that changed, what its accessible object says as the
// event arrives, its name and its value as a reader reads them out.
std::vector<String> heard;

String Said(BSTR text) {
    return text != nullptr ? Narrow(std::wstring(text, SysStringLen(text))) : String();
}

void CALLBACK Hear(HWINEVENTHOOK, DWORD, HWND hwnd, LONG object, LONG child, DWORD, DWORD) {
    IAccessible* accessible = nullptr;
    VARIANT item{};
    if (FAILED(AccessibleObjectFromEvent(hwnd, static_cast<DWORD>(object),
                                         static_cast<DWORD>(child), &accessible, &item))) {
        heard.emplace_back("(a live region with no accessible object)");
        return;
    }
    BSTR name = nullptr;
    BSTR value = nullptr;
    accessible->get_accName(item, &name);
    accessible->get_accValue(item, &value);
    const String caption = Said(name);
    heard.push_back(caption.empty() ? Said(value) : caption + ": " + Said(value));
    SysFreeString(name);
    SysFreeString(value);
    VariantClear(&item);
    accessible->Release();
}

INPUT MouseInput(DWORD flags, LONG dx = 0, LONG dy = 0) {
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dx = dx;
    input.mi.dy = dy;
    input.mi.dwFlags = flags;
    return input;
}

// The mouse moved to a pixel of the screen. Absolute input is on a scale of
// 65536 across the screen; rounding up lands on the pixel itself whichever
// way the system rounds back.
INPUT MoveTo(POINT at) {
    const LONG width = GetSystemMetrics(SM_CXSCREEN);
    const LONG height = GetSystemMetrics(SM_CYSCREEN);
    return MouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE,
                      static_cast<LONG>((at.x * 65536LL + width - 1) / width),
                      static_cast<LONG>((at.y * 65536LL + height - 1) / height));
}

INPUT KeyInput(WORD virtualKey, bool up) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = virtualKey;
    input.ki.wScan = static_cast<WORD>(MapVirtualKeyW(virtualKey, MAPVK_VK_TO_VSC));
    const bool extended = virtualKey == VK_UP || virtualKey == VK_DOWN || virtualKey == VK_LEFT ||
                          virtualKey == VK_RIGHT;
    input.ki.dwFlags = (up ? KEYEVENTF_KEYUP : 0) | (extended ? KEYEVENTF_EXTENDEDKEY : 0);
    return input;
}

class Win32Driver final : public Driver {
public:
    Win32Driver()
        : hook_(SetWindowsHookExW(WH_GETMESSAGE, RecordTaken, nullptr, GetCurrentThreadId())) {}
    ~Win32Driver() override {
        if (hook_ != nullptr) {
            UnhookWindowsHookEx(hook_);
        }
        if (listening_ != nullptr) {
            UnhookWinEvent(listening_);
        }
        if (SUCCEEDED(com_)) {
            CoUninitialize();
        }
    }
    Win32Driver(const Win32Driver&) = delete;
    Win32Driver& operator=(const Win32Driver&) = delete;

    // The user's mouse rests outside the window as it opens; the window is
    // then on screen, drawn, in front and has the keyboard. A screen reader
    // listens from before it opens, out of the program's context as readers
    // do: the system hands the events over in the program's message loop.
    void Show(TForm& form) override {
        ASSERT_NE(hook_, nullptr);
        ASSERT_TRUE(SUCCEEDED(com_)) << "no COM to read accessible objects with";
        heard.clear();
        if (listening_ == nullptr) {
            listening_ =
                SetWinEventHook(EVENT_OBJECT_LIVEREGIONCHANGED, EVENT_OBJECT_LIVEREGIONCHANGED,
                                nullptr, Hear, GetCurrentProcessId(), 0, WINEVENT_OUTOFCONTEXT);
        }
        ASSERT_NE(listening_, nullptr);
        form_ = &form;
        Move({0, 0});
        form.Show();
        HWND window = WindowOf(form);
        ASSERT_TRUE(RunLoopUntil([window] {
            return IsWindowVisible(window) && GetForegroundWindow() == window &&
                   GetActiveWindow() == window;
        })) << "the window did not come to the front";
    }

    // A button's row reacts anywhere: on the caption just right of its mark,
    // or at the row's far end. Anything else, in its middle.
    void Click(TControl& control, Spot spot) override {
        const RECT place = ScreenRect(WindowOf(control));
        const LONG y = (place.top + place.bottom) / 2;
        if (spot == Spot::RowEnd) {
            ClickAt({place.right - 2, y}, 1);
        } else if (dynamic_cast<const TButtonControl*>(&control) != nullptr) {
            ClickAt({place.left + GetSystemMetrics(SM_CXMENUCHECK) + 6, y}, 1);
        } else {
            ClickAt(Centre(control), 1);
        }
    }
    void DoubleClick(TControl& control) override { ClickAt(Centre(control), 2); }

    // Windows tells a window that the mouse has left it in its own time,
    // after the move: the driver waits until the system no longer tracks
    // the mouse for the control it left, and the program has heard so.
    void PointAt(TControl* control) override {
        HWND left = pointed_;
        pointed_ = control != nullptr ? WindowOf(*control) : nullptr;
        POINT at{};
        if (control != nullptr) {
            at = Centre(*control);
        } else {
            at = {290, 290};
            ClientToScreen(WindowOf(*form_), &at);
        }
        Move(at);
        if (left != nullptr && left != pointed_) {
            EXPECT_TRUE(RunLoopUntil([left] {
                TRACKMOUSEEVENT track{sizeof track, TME_QUERY, nullptr, 0};
                TrackMouseEvent(&track);
                return !(track.hwndTrack == left && (track.dwFlags & TME_LEAVE) != 0);
            })) << "the control the mouse left is still told it is under the mouse";
        }
    }

    void Press(TKey key, bool shift) override {
        static constexpr WORD keys[] = {VK_TAB,   VK_UP,     VK_DOWN, VK_LEFT,
                                        VK_RIGHT, VK_RETURN, VK_SPACE};
        const WORD virtualKey = keys[static_cast<int>(key)];
        std::vector<INPUT> inputs;
        if (shift) {
            inputs.push_back(KeyInput(VK_SHIFT, false));
        }
        inputs.push_back(KeyInput(virtualKey, false));
        inputs.push_back(KeyInput(virtualKey, true));
        if (shift) {
            inputs.push_back(KeyInput(VK_SHIFT, true));
        }
        const WORD last = shift ? VK_SHIFT : virtualKey;
        Play(inputs, [last] {
            return Taken(
                [last](const MSG& m) { return m.message == WM_KEYUP && m.wParam == last; });
        });
    }

    // Each character as the keyboard would send it, whatever the layout.
    void Type(const char* text) override {
        std::vector<INPUT> inputs;
        const std::wstring wide = Widen(text);
        for (wchar_t c : wide) {
            for (bool up : {false, true}) {
                INPUT input{};
                input.type = INPUT_KEYBOARD;
                input.ki.wScan = c;
                input.ki.dwFlags = KEYEVENTF_UNICODE | (up ? KEYEVENTF_KEYUP : 0);
                inputs.push_back(input);
            }
        }
        const std::size_t count = wide.size();
        Play(inputs, [count] {
            return static_cast<std::size_t>(
                       std::count_if(taken.begin(), taken.end(), [](const MSG& m) {
                           return m.message == WM_KEYUP && m.wParam == VK_PACKET;
                       })) >= count;
        });
    }

    bool Checked(const TButtonControl& button) override {
        return SendMessageW(WindowOf(button), BM_GETCHECK, 0, 0) == BST_CHECKED;
    }

    String Text(const TLabeledEdit& edit) override {
        HWND hwnd = WindowOf(edit);
        std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(hwnd)) + 1, L'\0');
        text.resize(static_cast<std::size_t>(
            SendMessageW(hwnd, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()))));
        return Narrow(text);
    }

    Looks LooksOf(const TLabel& label) override { return LooksOnScreen(WindowOf(label)); }

    const TControl* FocusedControl() override {
        HWND focus = GetFocus();
        return focus != nullptr ? ControlOf(*form_, focus) : nullptr;
    }

    bool Minimized(const TForm& form) override { return IsIconic(WindowOf(form)) != FALSE; }

    TSize ClientSize(const TForm& form) override {
        RECT r{};
        GetClientRect(WindowOf(form), &r);
        return {r.right - r.left, r.bottom - r.top};
    }

    TRect PlaceOf(const TControl& control) override {
        const RECT r = InClientOf(WindowOf(control), ScreenRect(WindowOf(control)), true);
        return {r.left, r.top, r.right - r.left, r.bottom - r.top};
    }

    // The text as the system draws it, measured with DrawText in the
    // control's font: a frame's caption one average character in on its top
    // line, a button's beside its mark (and the gap of half a character),
    // vertically centred, an edit's at its formatting rectangle, a label's
    // from its corner.
    TextPlace TextOf(const TControl& control) override {
        HWND hwnd = WindowOf(control);
        std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(hwnd)) + 1, L'\0');
        text.resize(static_cast<std::size_t>(
            GetWindowTextW(hwnd, text.data(), static_cast<int>(text.size()))));
        HDC dc = GetDC(hwnd);
        HGDIOBJ previous =
            SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(hwnd, WM_GETFONT, 0, 0)));
        RECT size{};
        DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &size,
                  DT_CALCRECT | DT_NOPREFIX | DT_LEFT);
        TEXTMETRICW metrics{};
        GetTextMetricsW(dc, &metrics);
        SelectObject(dc, previous);
        ReleaseDC(hwnd, dc);

        RECT room{};
        GetClientRect(hwnd, &room);
        POINT at{0, 0};
        wchar_t kind[16]{};
        GetClassNameW(hwnd, kind, 16);
        const auto style = static_cast<DWORD>(GetWindowLongPtrW(hwnd, GWL_STYLE));
        if (lstrcmpiW(kind, L"Button") == 0 && (style & BS_TYPEMASK) == BS_GROUPBOX) {
            at.x = metrics.tmAveCharWidth;
        } else if (lstrcmpiW(kind, L"Button") == 0) {
            room.left = GetSystemMetrics(SM_CXMENUCHECK) + metrics.tmAveCharWidth / 2;
            at = {room.left, (room.bottom - size.bottom) / 2};
        } else if (lstrcmpiW(kind, L"Edit") == 0) {
            SendMessageW(hwnd, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&room));
            at = {room.left, room.top};
        }
        const RECT drawn = InClientOf(hwnd, {at.x, at.y, at.x + size.right, at.y + size.bottom});
        room = InClientOf(hwnd, room);
        return {{drawn.left, drawn.top, drawn.right - drawn.left, drawn.bottom - drawn.top},
                {room.left, room.top, room.right - room.left, room.bottom - room.top}};
    }

    std::vector<String> Announced() override {
        RunLoopUntil([] { return true; });
        return heard;
    }

    TWindowFrame FrameOf(const TForm& form) override {
        const auto style = static_cast<DWORD>(GetWindowLongPtrW(WindowOf(form), GWL_STYLE));
        const auto exStyle = static_cast<DWORD>(GetWindowLongPtrW(WindowOf(form), GWL_EXSTYLE));
        TWindowFrame frame;
        frame.Titled = (style & WS_CAPTION) == WS_CAPTION;
        frame.DialogFrame = (exStyle & WS_EX_DLGMODALFRAME) != 0;
        frame.Resizable = (style & WS_THICKFRAME) != 0;
        frame.SystemMenu = (style & WS_SYSMENU) != 0;
        frame.MinimizeBox = (style & WS_MINIMIZEBOX) != 0;
        frame.MaximizeBox = (style & WS_MAXIMIZEBOX) != 0;
        return frame;
    }

    // The frame as the desktop draws it where the system says so (its
    // compositor's bounds leave out the invisible edges a window may have
    // for dragging), else the window's rectangle.
    TRect OuterRect(const TForm& form) override {
        HWND hwnd = WindowOf(form);
        RECT r = ScreenRect(hwnd);
        using FrameBounds = HRESULT WINAPI(HWND, DWORD, void*, DWORD);
        if (HMODULE dwm = LoadLibraryW(L"dwmapi.dll")) {
            if (auto* bounds = reinterpret_cast<FrameBounds*>(
                    reinterpret_cast<void*>(GetProcAddress(dwm, "DwmGetWindowAttribute")))) {
                constexpr DWORD kExtendedFrameBounds = 9; // DWMWA_EXTENDED_FRAME_BOUNDS
                RECT drawn{};
                if (SUCCEEDED(bounds(hwnd, kExtendedFrameBounds, &drawn, sizeof drawn)) &&
                    drawn.right > drawn.left) {
                    r = drawn;
                }
            }
            FreeLibrary(dwm);
        }
        return {r.left, r.top, r.right - r.left, r.bottom - r.top};
    }

    TRect WorkArea(const TForm& form) override {
        MONITORINFO info{};
        info.cbSize = sizeof info;
        GetMonitorInfoW(MonitorFromWindow(WindowOf(form), MONITOR_DEFAULTTONEAREST), &info);
        const RECT& r = info.rcWork;
        return {r.left, r.top, r.right - r.left, r.bottom - r.top};
    }

private:
    // A rectangle in the screen's coordinates (or `hwnd`'s client
    // coordinates), in those of its window's client area.
    static RECT InClientOf(HWND hwnd, RECT r, bool fromScreen = false) {
        MapWindowPoints(fromScreen ? HWND_DESKTOP : hwnd, GetAncestor(hwnd, GA_ROOT),
                        reinterpret_cast<POINT*>(&r), 2);
        return r;
    }

    static POINT Centre(const TControl& control) {
        const RECT r = ScreenRect(WindowOf(control));
        return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }

    // Hands the input to the system, then runs the program's loop until it
    // has taken what it was waited for and is idle.
    void Play(std::vector<INPUT> inputs, const std::function<bool()>& done) {
        taken.clear();
        const UINT sent = SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
        ASSERT_EQ(sent, inputs.size()) << "the system refused the input";
        if (!RunLoopUntil(done)) {
            testing::Message seen;
            for (const MSG& m : taken) {
                seen << " " << std::hex << m.message << ":" << m.wParam;
            }
            ADD_FAILURE() << "the program did not receive the whole input; it took" << seen;
        }
    }

    void Move(POINT at) {
        POINT now{};
        GetCursorPos(&now);
        if (now.x == at.x && now.y == at.y) {
            return;
        }
        // A move onto one of the program's windows is over once the program
        // has taken it; elsewhere, once the mouse is there.
        DWORD process = 0;
        GetWindowThreadProcessId(WindowFromPoint(at), &process);
        const bool ours = process == GetCurrentProcessId();
        Play({MoveTo(at)}, [ours, at] {
            POINT now{};
            GetCursorPos(&now);
            return now.x == at.x && now.y == at.y &&
                   (!ours || Taken([](const MSG& m) { return m.message == WM_MOUSEMOVE; }));
        });
    }

    // A second press soon after the first at the same place is a double
    // click; the system makes it one from the presses' times.
    void ClickAt(POINT at, int clicks) {
        Move(at);
        std::vector<INPUT> inputs;
        for (int i = 0; i < clicks; ++i) {
            inputs.push_back(MouseInput(MOUSEEVENTF_LEFTDOWN));
            inputs.push_back(MouseInput(MOUSEEVENTF_LEFTUP));
        }
        Play(inputs, [clicks] {
            return std::count_if(taken.begin(), taken.end(),
                                 [](const MSG& m) { return m.message == WM_LBUTTONUP; }) >= clicks;
        });
    }

    // What a label drew. Most of its client area is the background it
    // stands on; every other pixel is ink. Its colour is the one most of the
    // ink has (the edges of letters blend into the background); it is
    // underlined when a row below the text's baseline is ink from the first
    // column of ink to the last, as only a line under the whole text is.
    static Looks LooksOnScreen(HWND hwnd) {
        UpdateWindow(hwnd);
        RECT client{};
        GetClientRect(hwnd, &client);
        const int width = client.right;
        const int height = client.bottom;
        const std::vector<COLORREF> pixels = Capture(hwnd, width, height);
        Looks looks{clBtnFace, false};
        const COLORREF background = MostCommon(pixels, CLR_INVALID);
        std::vector<COLORREF> ink;
        int first = width;
        int last = -1;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const COLORREF c = pixels[static_cast<std::size_t>(y * width + x)];
                if (c != background) {
                    ink.push_back(c);
                    first = std::min(first, x);
                    last = std::max(last, x);
                }
            }
        }
        if (ink.empty()) {
            ADD_FAILURE() << "the label shows no text";
            return looks;
        }
        const COLORREF colour = Farthest(ink, background);
        looks.Color = RGBColor(GetRValue(colour), GetGValue(colour), GetBValue(colour));

        for (int y = AscentOf(hwnd); y < height && !looks.Underline; ++y) {
            bool whole = true;
            for (int x = first; x <= last && whole; ++x) {
                whole = pixels[static_cast<std::size_t>(y * width + x)] != background;
            }
            looks.Underline = whole;
        }
        return looks;
    }

    // The text's own colour: smoothed edges blend it with the background,
    // and a thin face (Tahoma, bold and italic, at 11 pixels) may have more
    // of one blend than of the colour itself.
    static COLORREF Farthest(const std::vector<COLORREF>& ink, COLORREF background) {
        const auto distance = [background](COLORREF c) {
            const int r = GetRValue(c) - GetRValue(background);
            const int g = GetGValue(c) - GetGValue(background);
            const int b = GetBValue(c) - GetBValue(background);
            return r * r + g * g + b * b;
        };
        return *std::max_element(ink.begin(), ink.end(), [&distance](COLORREF a, COLORREF b) {
            return distance(a) < distance(b);
        });
    }

    static COLORREF MostCommon(const std::vector<COLORREF>& colours, COLORREF none) {
        std::map<COLORREF, int> counts;
        for (COLORREF c : colours) {
            ++counts[c];
        }
        if (counts.empty()) {
            return none;
        }
        return std::max_element(counts.begin(), counts.end(),
                                [](const auto& a, const auto& b) { return a.second < b.second; })
            ->first;
    }

    // The pixels of a window's client area as the screen has them, row by row.
    static std::vector<COLORREF> Capture(HWND hwnd, int width, int height) {
        std::vector<COLORREF> pixels;
        if (width <= 0 || height <= 0) {
            return pixels;
        }
        HDC screen = GetDC(hwnd);
        HDC memory = CreateCompatibleDC(screen);
        HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
        HGDIOBJ previous = SelectObject(memory, bitmap);
        BitBlt(memory, 0, 0, width, height, screen, 0, 0, SRCCOPY);
        SelectObject(memory, previous);

        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = -height; // top row first
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        std::vector<DWORD> raw(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
        GetDIBits(memory, bitmap, 0, static_cast<UINT>(height), raw.data(), &info, DIB_RGB_COLORS);
        DeleteObject(bitmap);
        DeleteDC(memory);
        ReleaseDC(hwnd, screen);

        // A 32-bit DIB holds blue, green, red from the lowest byte up.
        pixels.reserve(raw.size());
        for (DWORD p : raw) {
            pixels.push_back(RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF));
        }
        return pixels;
    }

    // Where the label's text stands on its baseline: it is drawn from the
    // top of the label in the font the label was given.
    static int AscentOf(HWND hwnd) {
        HDC dc = GetDC(hwnd);
        HGDIOBJ previous =
            SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(hwnd, WM_GETFONT, 0, 0)));
        TEXTMETRICW metrics{};
        GetTextMetricsW(dc, &metrics);
        SelectObject(dc, previous);
        ReleaseDC(hwnd, dc);
        return metrics.tmAscent;
    }

    HHOOK hook_;
    HRESULT com_ = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    HWINEVENTHOOK listening_ = nullptr;
    TForm* form_ = nullptr;
    HWND pointed_ = nullptr;
};

} // namespace

std::unique_ptr<Driver> MakeDriver() {
    return std::make_unique<Win32Driver>();
}

// Wine's density is set before the run starts (on-wine.sh).
void PrepareScreen() {}

void QuitLoopWhenIdle() {
    PostQuitMessage(0);
}

} // namespace scenarios
