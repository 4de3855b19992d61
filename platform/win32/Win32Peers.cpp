// The native windows behind the standard controls: static text for labels,
// group boxes for frames (a radio group's among them), buttons for the
// choices a frame holds, an edit box for the price. Each applies what its
// control tells it, already in device pixels, and reports the user's input
// back; what the input does is the control's business.

#include "Win32Window.h"

#include <commctrl.h>

#include <algorithm>
#include <string>
#include <utility>

namespace platform::win32 {

namespace {

// Where a group box's caption ends: the system draws it one average
// character in from the frame's left edge.
int CaptionEndOf(std::wstring_view caption, HFONT font) {
    return MetricsOf(font).tmAveCharWidth + TextExtentOf(font, caption).Width;
}

// The widest line of a text that may break onto several.
int WidestLineOf(HFONT font, std::wstring_view text) {
    int widest = 0;
    for (std::size_t start = 0; start <= text.size();) {
        const std::size_t end = std::min(text.find(L'\n', start), text.size());
        widest = std::max(widest, TextExtentOf(font, text.substr(start, end - start)).Width);
        start = end + 1;
    }
    return widest;
}

// The arrow keys: a control that has the focus acts on them itself (a
// radio button's group moves the choice), or leaves them be.
bool ToArrow(WPARAM virtualKey, TKey& key) {
    switch (virtualKey) {
    case VK_UP:
        key = TKey::Up;
        return true;
    case VK_DOWN:
        key = TKey::Down;
        return true;
    case VK_LEFT:
        key = TKey::Left;
        return true;
    case VK_RIGHT:
        key = TKey::Right;
        return true;
    default:
        return false;
    }
}

// One line of static text that reports the mouse: enter, leave, a click and
// the second press of a double click. As a link it is a tab stop, draws a
// focus rectangle while it has the focus, passes Enter, Space and the arrows to its
// control and is announced as a link; its colours stay what the control's
// font says.
class LabelPeer final : public FocusChildPeer<backend::LabelPeer> {
public:
    explicit LabelPeer(TLabel& control)
        : FocusChildPeer(control, L"STATIC", SS_LEFTNOWORDWRAP | SS_NOPREFIX | SS_NOTIFY) {}
    ~LabelPeer() override {
        if (pointed_ == this) {
            pointed_ = nullptr;
        }
    }
    LabelPeer(const LabelPeer&) = delete;
    LabelPeer& operator=(const LabelPeer&) = delete;

    void SetCaption(const String& caption) override { SetText(Widen(caption)); }
    void SetCursor(TCursor cursor) override { cursor_ = cursor; }

    void SetFont(const TFontData& font) override {
        color_ = font.Color;
        UseFont(font);
    }

    void SetLink(bool link, const String&) override {
        link_ = link;
        SetStyleBit(WS_TABSTOP, link);
        if (HasWindow()) {
            InvalidateRect(Window(), nullptr, TRUE);
        }
    }

    TSize TextExtent(const String& text) const override {
        return TextExtentOf(Font(), Widen(text));
    }

    void Command(HWND, WORD code) override {
        if (code == STN_CLICKED) {
            control_.Click();
        } else if (code == STN_DBLCLK) {
            control_.DblClick();
        }
    }

    HBRUSH ChildColors(HWND child, HDC dc) override {
        SetTextColor(dc, ToColorRef(color_));
        return ChildWindow::ChildColors(child, dc);
    }

    bool Message(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override {
        switch (message) {
        case WM_MOUSEMOVE:
            if (!hovered_) {
                // Windows tells a window that the mouse has left it only
                // afterwards, by a posted message or a timer, when the
                // window it went to has long seen it arrive: the label it
                // came from is told first, so that one at most is hovered.
                if (pointed_ != nullptr && pointed_ != this) {
                    pointed_->Leave();
                }
                // Windows reports the leave only when asked, once per entry.
                TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, Window(), 0};
                hovered_ = TrackMouseEvent(&track) != FALSE;
                pointed_ = this;
                control_.MouseEnter();
            }
            return false;
        case WM_MOUSELEAVE:
            if (hovered_) {
                Leave();
            }
            result = 0;
            return true;
        case WM_SETCURSOR:
            if (cursor_ == crHandPoint && LOWORD(lParam) == HTCLIENT) {
                ::SetCursor(LoadCursorW(nullptr, IDC_HAND));
                result = TRUE;
                return true;
            }
            return false;
        case WM_GETDLGCODE:
            // The dialog manager would take Enter for the window's default
            // button and move the focus along the frame's links with the
            // arrows; a link wants them all for its control.
            result = CallOriginal(Window(), message, wParam, lParam);
            if (link_ && WantsKey(reinterpret_cast<const MSG*>(lParam))) {
                result |= DLGC_WANTMESSAGE;
            }
            return true;
        case WM_KEYDOWN:
            if (TKey key{};
                link_ && ToKey(wParam, key) && control_.KeyDown(key, GetKeyState(VK_SHIFT) < 0)) {
                result = 0;
                return true;
            }
            return false;
        case WM_GETOBJECT:
            if (link_ && static_cast<DWORD>(lParam) == static_cast<DWORD>(OBJID_CLIENT)) {
                result = LinkAccessibleObject(Window(), wParam, kDefaultAction);
                return result != 0;
            }
            return false;
        case kDefaultAction:
            if (link_) {
                control_.Click();
            }
            result = 0;
            return true;
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
            InvalidateRect(Window(), nullptr, TRUE);
            return false;
        case WM_PAINT:
            if (wParam == 0 && link_ && GetFocus() == Window()) {
                PaintWithFocus(message, wParam, lParam);
                result = 0;
                return true;
            }
            return false;
        default:
            return ChildWindow::Message(message, wParam, lParam, result);
        }
    }

private:
    // A screen reader's user asked for the link's default action.
    static constexpr UINT kDefaultAction = WM_APP + 1;

    void Leave() {
        hovered_ = false;
        if (pointed_ == this) {
            pointed_ = nullptr;
        }
        control_.MouseLeave();
    }

    static bool ToKey(WPARAM virtualKey, TKey& key) {
        switch (virtualKey) {
        case VK_RETURN:
            key = TKey::Enter;
            return true;
        case VK_SPACE:
            key = TKey::Space;
            return true;
        default:
            return ToArrow(virtualKey, key);
        }
    }

    static bool WantsKey(const MSG* msg) {
        TKey key{};
        return msg != nullptr && msg->message == WM_KEYDOWN && ToKey(msg->wParam, key);
    }

    // The static control paints its text as always; the focus rectangle
    // goes over it within the same update region, so that a partial repaint
    // never draws the (inverting) rectangle twice over unrepainted pixels.
    void PaintWithFocus(UINT message, WPARAM wParam, LPARAM lParam) {
        const OwnedRegion update(CreateRectRgn(0, 0, 0, 0));
        const bool any = GetUpdateRgn(Window(), update.Get(), FALSE) > NULLREGION;
        CallOriginal(Window(), message, wParam, lParam);
        if (!any) {
            return;
        }
        const WindowDC dc(Window());
        SelectClipRgn(dc.Get(), update.Get());
        RECT area{};
        GetClientRect(Window(), &area);
        DrawFocusRect(dc.Get(), &area);
    }

    TCursor cursor_ = crDefault;
    TColor color_ = clWindowText;
    bool link_ = false;
    bool hovered_ = false;
    // The label the mouse is over, of all the program's labels.
    static inline LabelPeer* pointed_ = nullptr;
};

// A captioned frame, the parent of the windows of the controls it holds:
// it passes their notifications and colour requests on to their peers and
// lets the dialog keys reach them. A frame of choices is the same group box:
// screen readers meet a grouping named by its caption, holding the radio
// buttons of its items.
class FramePeer final : public ChildPeer<backend::FramePeer> {
public:
    explicit FramePeer(TGroupBox& control)
        : ChildPeer(control, L"BUTTON", BS_GROUPBOX | WS_CLIPCHILDREN, WS_EX_CONTROLPARENT) {}

    void SetCaption(const String& caption) override { SetText(Widen(caption)); }
    int CaptionExtent() const override { return CaptionEndOf(Text(), Font()); }
    int CaptionHeight() const override { return TextHeightOf(Font()); }

    // A themed button has its parent paint the background into the
    // button's own device context (the client area alone, and nothing
    // else asks a frame for only that). Behind a button, inside the frame,
    // there is only the form's colour: drawing the whole frame and its
    // caption there, clipped away but for that, made up most of the
    // window's first paint under Wine.
    //
    // Otherwise the frame selects its caption's font into the context, and
    // Wine leaves it so: a button would be drawn in the frame's font rather
    // than its own. The frame gives the context back as it found it.
    bool Message(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override {
        if (message == WM_PRINTCLIENT && lParam == PRF_CLIENT && wParam != 0) {
            RECT area{};
            GetClientRect(Window(), &area);
            FillRect(reinterpret_cast<HDC>(wParam), &area, form_.Background());
            result = 0;
            return true;
        }
        if ((message == WM_PRINTCLIENT || message == WM_ERASEBKGND) && wParam != 0) {
            auto* dc = reinterpret_cast<HDC>(wParam);
            const int saved = SaveDC(dc);
            result = CallOriginal(Window(), message, wParam, lParam);
            RestoreDC(dc, saved);
            return true;
        }
        return ChildWindow::Message(message, wParam, lParam, result);
    }
};

// A button of its control's style, with its own font, in the place its
// control gives it (a radio button's whole row). It is never an automatic
// one: a click, or Space, comes as BN_CLICKED and goes to the control, which
// says what is checked; BM_SETCHECK, which notifies no one, shows it. The
// arrow keys go to the control too (a radio button hands them to its
// group): the dialog manager would move the focus on past the last item
// into whatever control follows. The first radio button of a frame starts
// its group, as a dialog's radio buttons do, and only the one the control
// names is a tab stop.
class ButtonPeer final : public FocusChildPeer<backend::ButtonPeer> {
public:
    explicit ButtonPeer(TButtonControl& control)
        : FocusChildPeer(control, L"BUTTON", StyleOf(control)), style_(control.Style()) {}

    // A caption that breaks onto more lines is drawn so; one line is drawn
    // as the system always drew it.
    void SetCaption(const String& caption) override {
        std::wstring text = Widen(caption);
        SetStyleBit(BS_MULTILINE, text.find(L'\n') != std::wstring::npos);
        SetText(std::move(text));
    }

    void SetChecked(bool checked) override {
        checked_ = checked;
        if (HasWindow()) {
            const WPARAM state = checked ? BST_CHECKED : BST_UNCHECKED;
            if (static_cast<WPARAM>(SendMessageW(Window(), BM_GETCHECK, 0, 0)) != state) {
                SendMessageW(Window(), BM_SETCHECK, state, 0);
            }
        }
    }

    void SetTabStop(bool tabStop) override { SetStyleBit(WS_TABSTOP, tabStop); }

    // A radio button or a check box: the mark, the gap after it and the
    // text (its widest line), with room for the focus rectangle the button
    // draws round its text. A push button: the text between its edges.
    int Extent() const override {
        HFONT font = Font();
        const int text = WidestLineOf(font, Text());
        const int average = MetricsOf(font).tmAveCharWidth;
        if (style_ == TButtonStyle::Push) {
            return text + 2 * (average + GetSystemMetrics(SM_CXEDGE));
        }
        return GetSystemMetrics(SM_CXMENUCHECK) + average / 2 + text + 2;
    }

    // Windows' radio button reports a click as it takes the focus unless
    // it is checked (a dialog's way of picking the item the keyboard moves
    // to): that is no click of the user's, and the control picks nothing
    // on it. A mouse press takes the focus too, and the click follows as
    // the button goes up.
    void Command(HWND, WORD code) override {
        if (code == BN_CLICKED && !focusing_) {
            control_.Click();
        }
    }

    bool Message(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override {
        TKey key{};
        switch (message) {
        case WM_SETFOCUS: {
            const bool outer = std::exchange(focusing_, true);
            result = CallOriginal(Window(), message, wParam, lParam);
            focusing_ = outer;
            return true;
        }
        case WM_GETDLGCODE: {
            const auto* msg = reinterpret_cast<const MSG*>(lParam);
            result = CallOriginal(Window(), message, wParam, lParam);
            if (msg != nullptr && msg->message == WM_KEYDOWN && ToArrow(msg->wParam, key)) {
                result |= DLGC_WANTARROWS;
            }
            return true;
        }
        case WM_KEYDOWN:
            if (ToArrow(wParam, key) && control_.KeyDown(key, GetKeyState(VK_SHIFT) < 0)) {
                result = 0;
                return true;
            }
            return false;
        default:
            return ChildWindow::Message(message, wParam, lParam, result);
        }
    }

private:
    static DWORD StyleOf(const TButtonControl& control) {
        switch (control.Style()) {
        case TButtonStyle::Push:
            return BS_PUSHBUTTON;
        case TButtonStyle::Check:
            return BS_CHECKBOX;
        case TButtonStyle::Radio:
            break;
        }
        return BS_RADIOBUTTON | (FirstRadioOfParent(control) ? WS_GROUP : 0);
    }

    // The control is among its parent's children by now, the last of them.
    static bool FirstRadioOfParent(const TButtonControl& control) {
        if (control.Parent() == nullptr) {
            return true;
        }
        for (const TControl* sibling : control.Parent()->Controls()) {
            if (const auto* button = dynamic_cast<const TButtonControl*>(sibling);
                button != nullptr && button->Style() == TButtonStyle::Radio) {
                return button == &control;
            }
        }
        return true;
    }

    void Created() override {
        if (checked_) {
            SendMessageW(Window(), BM_SETCHECK, BST_CHECKED, 0);
        }
    }

    TButtonStyle style_;
    bool checked_ = false;
    bool focusing_ = false; // while the system gives the button the focus
};

// A single-line edit box; read-only, its text can still be selected and
// copied. Screen readers name it by its caption label.
class EditPeer final : public FocusChildPeer<backend::EditPeer> {
public:
    explicit EditPeer(TLabeledEdit& control)
        : FocusChildPeer(control, L"EDIT", WS_TABSTOP | ES_LEFT | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE),
          edit_(control) {}

    HWND LabelWindow() const override { return static_cast<HWND>(edit_.EditLabel().Handle()); }

    // A read-only box shows the window's status: the form announces it
    // through the box, so a screen reader reads the box itself.
    void SetText(const String& text) override {
        ChildWindow::SetText(Widen(text));
        if (readOnly_) {
            form_.StatusShownIn(*this);
        }
    }

    void SetReadOnly(bool readOnly) override {
        readOnly_ = readOnly;
        if (HasWindow()) {
            SendMessageW(Window(), EM_SETREADONLY, readOnly ? TRUE : FALSE, 0);
        } else {
            SetStyleBit(ES_READONLY, readOnly);
        }
    }

    // The first time a screen reader asks for the box, it is marked as a
    // live region; the system's own object then answers.
    bool Message(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override {
        if (message == WM_GETOBJECT && readOnly_ && !marked_ &&
            static_cast<DWORD>(lParam) == static_cast<DWORD>(OBJID_CLIENT)) {
            marked_ = true;
            MarkPoliteLiveRegion(Window());
        }
        return ChildWindow::Message(message, wParam, lParam, result);
    }

    // The system's own colours for an edit box, read-only or not.
    HBRUSH ChildColors(HWND, HDC) override { return nullptr; }

private:
    const TLabeledEdit& edit_;
    bool readOnly_ = false;
    bool marked_ = false;
};

} // namespace

} // namespace platform::win32

namespace platform::backend {

std::unique_ptr<LabelPeer> CreatePeer(TLabel& label) {
    return std::make_unique<win32::LabelPeer>(label);
}
std::unique_ptr<FramePeer> CreatePeer(TGroupBox& box) {
    return std::make_unique<win32::FramePeer>(box);
}
std::unique_ptr<ButtonPeer> CreatePeer(TButtonControl& button) {
    return std::make_unique<win32::ButtonPeer>(button);
}
std::unique_ptr<EditPeer> CreatePeer(TLabeledEdit& edit) {
    return std::make_unique<win32::EditPeer>(edit);
}

} // namespace platform::backend
