// The native windows behind the standard controls: static text for labels,
// group boxes for frames and radio groups, an edit box for the price.

#include "Win32Window.h"

#include <commctrl.h>

#include <algorithm>
#include <string>
#include <vector>

namespace platform::win32 {

namespace {

// One line of static text that reports the mouse: enter, leave and clicks.
// Its width fits its caption in the font it really has on this screen.
class LabelPeer final : public ChildPeer {
public:
    explicit LabelPeer(TControl& control) : ChildPeer(control) {
        Create(L"STATIC", SS_LEFTNOWORDWRAP | SS_NOPREFIX | SS_NOTIFY);
    }

    void SetCursor(TCursor cursor) override { cursor_ = cursor; }

    void SetBounds(const TRect& bounds) override {
        ChildPeer::SetBounds(bounds);
        Fit();
    }

    void SetCaption(const String& caption) override {
        ChildPeer::SetCaption(caption);
        Fit();
    }

    void SetFont(const TFontData& font) override {
        color_ = font.Color;
        ChildPeer::SetFont(font);
        Fit();
    }

    void Command(HWND, WORD code) override {
        if (code == STN_CLICKED) {
            control_.Click();
        }
    }

    HBRUSH ChildColors(HWND child, HDC dc) override {
        SetTextColor(dc, ToColorRef(color_));
        return ChildPeer::ChildColors(child, dc);
    }

    bool Message(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override {
        switch (message) {
        case WM_MOUSEMOVE:
            if (!hovered_) {
                // Windows reports the leave only when asked, once per entry.
                TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, Window(), 0};
                hovered_ = TrackMouseEvent(&track) != FALSE;
                control_.MouseEnter();
            }
            return false;
        case WM_MOUSELEAVE:
            hovered_ = false;
            control_.MouseLeave();
            result = 0;
            return true;
        case WM_SETCURSOR:
            if (cursor_ == crHandPoint && LOWORD(lParam) == HTCLIENT) {
                ::SetCursor(LoadCursorW(nullptr, IDC_HAND));
                result = TRUE;
                return true;
            }
            return false;
        default:
            return ChildPeer::Message(message, wParam, lParam, result);
        }
    }

private:
    void Fit() {
        const int length = GetWindowTextLengthW(Window());
        std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
        GetWindowTextW(Window(), text.data(), length + 1);
        HDC dc = GetDC(Window());
        HGDIOBJ previous = SelectObject(dc, Font());
        RECT extent{};
        DrawTextW(dc, text.c_str(), length, &extent, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
        SelectObject(dc, previous);
        ReleaseDC(Window(), dc);
        RECT frame{};
        GetWindowRect(Window(), &frame);
        SetWindowPos(Window(), nullptr, 0, 0, extent.right, frame.bottom - frame.top,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }

    TCursor cursor_ = crDefault;
    TColor color_ = clWindowText;
    bool hovered_ = false;
};

// A captioned frame. It holds child windows, so it passes their
// notifications on and lets the dialog keys reach them.
class GroupBoxPeer final : public ChildPeer {
public:
    explicit GroupBoxPeer(TControl& control) : ChildPeer(control) {
        Create(L"BUTTON", BS_GROUPBOX | WS_CLIPCHILDREN, WS_EX_CONTROLPARENT);
    }
};

// A group box of auto radio buttons in one column, spread evenly. The first
// button starts the group; the selected one is the group's one tab stop, so
// Tab enters the group once and the arrow keys move within it.
class RadioGroupPeer final : public ChildPeer {
public:
    explicit RadioGroupPeer(TRadioGroup& control) : ChildPeer(control), group_(control) {
        Create(L"BUTTON", BS_GROUPBOX | WS_CLIPCHILDREN, WS_EX_CONTROLPARENT);
    }

    void SetBounds(const TRect& bounds) override {
        ChildPeer::SetBounds(bounds);
        Arrange();
    }

    void SetFont(const TFontData& font) override {
        ChildPeer::SetFont(font);
        for (HWND button : buttons_) {
            SendMessageW(button, WM_SETFONT, reinterpret_cast<WPARAM>(Font()), TRUE);
        }
        Arrange();
    }

    void SetItems(const std::vector<String>& items) override {
        for (HWND button : buttons_) {
            DestroyWindow(button);
        }
        buttons_.clear();
        for (const String& item : items) {
            const DWORD style =
                WS_CHILD | WS_VISIBLE | BS_AUTORADIOBUTTON | (buttons_.empty() ? WS_GROUP : 0);
            HWND button =
                CreateWindowExW(0, L"BUTTON", Widen(item).c_str(), style, 0, 0, 0, 0, Window(),
                                reinterpret_cast<HMENU>(static_cast<UINT_PTR>(buttons_.size() + 1)),
                                GetModuleHandleW(nullptr), nullptr);
            SendMessageW(button, WM_SETFONT, reinterpret_cast<WPARAM>(Font()), FALSE);
            Adopt(button);
            buttons_.push_back(button);
        }
        Arrange();
        SetItemIndex(-1);
    }

    void SetItemIndex(int index) override {
        // BM_SETCHECK sends no notification: nothing reports back to the control.
        for (std::size_t i = 0; i < buttons_.size(); ++i) {
            SendMessageW(buttons_[i], BM_SETCHECK,
                         static_cast<int>(i) == index ? BST_CHECKED : BST_UNCHECKED, 0);
        }
        MoveTabStop(index);
    }

    void SetFocus() override {
        if (!buttons_.empty()) {
            ::SetFocus(buttons_[static_cast<std::size_t>(std::max(group_.ItemIndex(), 0))]);
        }
    }

    bool Focused() const override {
        return std::find(buttons_.begin(), buttons_.end(), GetFocus()) != buttons_.end();
    }

    void Command(HWND from, WORD code) override {
        const auto at = std::find(buttons_.begin(), buttons_.end(), from);
        if (at == buttons_.end() || (code != BN_CLICKED && code != BN_DOUBLECLICKED)) {
            return;
        }
        // An auto radio button has checked itself by now, by mouse or by arrow key.
        if (SendMessageW(from, BM_GETCHECK, 0, 0) == BST_CHECKED) {
            group_.ItemPicked(static_cast<int>(at - buttons_.begin()));
        }
    }

private:
    void MoveTabStop(int index) {
        for (std::size_t i = 0; i < buttons_.size(); ++i) {
            const bool stop = static_cast<int>(i) == std::max(index, 0);
            const LONG_PTR style = GetWindowLongPtrW(buttons_[i], GWL_STYLE);
            SetWindowLongPtrW(buttons_[i], GWL_STYLE,
                              stop ? style | WS_TABSTOP : style & ~WS_TABSTOP);
        }
    }

    void Arrange() {
        if (buttons_.empty()) {
            return;
        }
        const Scaling& s = Scale();
        RECT area{};
        GetClientRect(Window(), &area);
        const int top = s.TextHeight + s.Size(2);
        const int count = static_cast<int>(buttons_.size());
        const int rowHeight = (area.bottom - top - s.Size(4)) / count;
        const int width = area.right - s.Size(10);
        for (int i = 0; i < count; ++i) {
            SetWindowPos(buttons_[static_cast<std::size_t>(i)], nullptr, s.Size(8),
                         top + i * rowHeight, width, rowHeight, SWP_NOZORDER | SWP_NOACTIVATE);
        }
    }

    TRadioGroup& group_;
    std::vector<HWND> buttons_;
};

// A single-line edit box; read-only, its text can still be selected and copied.
class EditPeer final : public ChildPeer {
public:
    explicit EditPeer(TControl& control) : ChildPeer(control) {
        Create(L"EDIT", WS_TABSTOP | ES_LEFT | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE);
    }

    void SetReadOnly(bool readOnly) override {
        SendMessageW(Window(), EM_SETREADONLY, readOnly ? TRUE : FALSE, 0);
    }

    // The system's own colours for an edit box, read-only or not.
    HBRUSH ChildColors(HWND, HDC) override { return nullptr; }
};

} // namespace

} // namespace platform::win32

namespace platform::backend {

std::unique_ptr<Peer> CreatePeer(layout::ControlKind kind, TControl& control) {
    using namespace platform::win32;
    switch (kind) {
    case layout::ControlKind::RadioGroup:
        return std::make_unique<RadioGroupPeer>(static_cast<TRadioGroup&>(control));
    case layout::ControlKind::LabeledEdit:
        return std::make_unique<EditPeer>(control);
    case layout::ControlKind::GroupBox:
        return std::make_unique<GroupBoxPeer>(control);
    case layout::ControlKind::Label:
        return std::make_unique<LabelPeer>(control);
    }
    return nullptr;
}

} // namespace platform::backend
