// The baseline for the Windows program's start-up: a plain Win32 window
// with the same controls, captions, places, font and manifest as the
// calculator's designed window, and nothing else: no platform layer, no
// stored layout, no price model, no icon. Its price box simply says 125.
// bench/run.sh measures both under Wine the same way.

#include <windows.h>

#include <commctrl.h>

namespace {

struct Child {
    const wchar_t* ClassName;
    const wchar_t* Text;
    DWORD Style;
    int Left, Top, Width, Height;
};

// The designed window's controls, in its client area's pixels at 96 dpi.
constexpr DWORD kRadio = WS_CHILD | WS_VISIBLE | BS_AUTORADIOBUTTON;
constexpr DWORD kFrame = WS_CHILD | WS_VISIBLE | BS_GROUPBOX;
constexpr DWORD kText = WS_CHILD | WS_VISIBLE | SS_NOTIFY;
const Child kChildren[] = {
    {L"BUTTON", L" МАТЕРИАЛ ИЗГОТОВЛЕНИЯ ", kFrame, 8, 8, 233, 161},
    {L"BUTTON", L"Бумага с ламинацией", kRadio | WS_GROUP | WS_TABSTOP, 16, 22, 223, 24},
    {L"BUTTON", L"Самоклеющаяся пленка", kRadio, 16, 46, 223, 24},
    {L"BUTTON", L"Самоклеющаяся пленка с ламинацией", kRadio, 16, 70, 223, 24},
    {L"BUTTON", L"Пластик (2мм) с ламинацией", kRadio, 16, 94, 223, 24},
    {L"BUTTON", L"Банерная ткань с 4 люверсами", kRadio, 16, 118, 223, 24},
    {L"BUTTON", L"Банер на деревянной раме", kRadio, 16, 142, 223, 24},
    {L"BUTTON", L" ФОРМАТ ", kFrame, 247, 8, 66, 113},
    {L"BUTTON", L"А4", kRadio | WS_GROUP | WS_TABSTOP, 255, 22, 56, 19},
    {L"BUTTON", L"А3", kRadio, 255, 41, 56, 19},
    {L"BUTTON", L"А2", kRadio, 255, 60, 56, 19},
    {L"BUTTON", L"А1", kRadio, 255, 79, 56, 19},
    {L"BUTTON", L"А0", kRadio, 255, 98, 56, 19},
    {L"STATIC", L"Цена", WS_CHILD | WS_VISIBLE, 247, 132, 26, 13},
    {L"EDIT", L"125", WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_READONLY, 247, 148, 66,
     21},
    {L"BUTTON", L" ПОЛЕЗНЫЕ ССЫЛКИ ", kFrame, 8, 175, 305, 130},
    {L"STATIC", L"Разработка плакатов", kText, 18, 192, 110, 13},
    {L"STATIC", L"Изготовление плакатов", kText, 18, 211, 122, 13},
    {L"STATIC", L"Прайс-лист [бланк-заявка]", kText, 18, 230, 137, 13},
    {L"STATIC", L"Каталог плакатов [pdf]", kText, 18, 249, 120, 13},
    {L"STATIC", L"Рамки и перекидные для плакатов", kText, 18, 268, 178, 13},
    {L"STATIC", L"Интернет-магазин", kText, 18, 287, 93, 13},
};
constexpr int kCheckedMaterial = 1;
constexpr int kCheckedFormat = 10;

LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show) {
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);

    WNDCLASSEXW cls{};
    cls.cbSize = sizeof cls;
    cls.lpfnWndProc = WindowProc;
    cls.hInstance = instance;
    cls.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    cls.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    cls.lpszClassName = L"BareWindow";
    RegisterClassExW(&cls);

    constexpr DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
    RECT frame{0, 0, 317, 310};
    AdjustWindowRectEx(&frame, style, FALSE, 0);
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    RECT area{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    HWND window = CreateWindowExW(0, cls.lpszClassName, L"Калькулятор плакатов на заказ", style,
                                  area.left + (area.right - area.left - width) / 2,
                                  area.top + (area.bottom - area.top - height) / 2, width, height,
                                  nullptr, nullptr, instance, nullptr);

    HFONT font = CreateFontW(-11, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                             OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                             DEFAULT_PITCH | FF_DONTCARE, L"Tahoma");
    int index = 0;
    for (const Child& c : kChildren) {
        HWND child = CreateWindowExW(c.ClassName[0] == L'E' ? WS_EX_CLIENTEDGE : 0, c.ClassName,
                                     c.Text, c.Style, c.Left, c.Top, c.Width, c.Height, window,
                                     nullptr, instance, nullptr);
        SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        if (index == kCheckedMaterial || index == kCheckedFormat) {
            SendMessageW(child, BM_SETCHECK, BST_CHECKED, 0);
        }
        ++index;
    }

    ShowWindow(window, show);
    UpdateWindow(window);
    MSG msg{};
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        if (!IsDialogMessageW(window, &msg)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
    DeleteObject(font);
    return 0;
}
