// The native windows behind the standard controls: static text for labels,
// group boxes for frames and radio groups, an edit box for the price. Each
// applies what its control tells it, already in device pixels, and reports
// the user's input back; what the input does is the control's business.

#include "Win32Window.h"

#include <commctrl.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace platform::win32 {

namespace {

// Where a group box's caption ends: the system draws it one average
// character in from the frame's left edge.
int CaptionEndOf(std::wstring_view caption, HFONT font) {
    return MetricsOf(font).tmAveCharWidth + TextExtentOf(font, caption).Width;
}

// One line of static text that reports the mouse: enter, leave, a click and
// the second press of a double click. As a link it is a tab stop, draws a
// focus rectangle while it has the focus, passes Enter and Space to its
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
            // button; a link wants Enter and Space for itself.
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
            return false;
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

// A captioned frame. It holds child windows, so it passes their
// notifications on and lets the dialog keys reach them.
class GroupBoxPeer final : public ChildPeer<backend::GroupBoxPeer> {
public:
    explicit GroupBoxPeer(TGroupBox& control)
        : ChildPeer(control, L"BUTTON", BS_GROUPBOX | WS_CLIPCHILDREN, WS_EX_CONTROLPARENT) {}

    void SetCaption(const String& caption) override { SetText(Widen(caption)); }
    int CaptionExtent() const override { return CaptionEndOf(Text(), Font()); }
};

// A group box of auto radio buttons, each where the control places it. The
// first button starts the group and the control names the one tab stop, so
// Tab enters the group once. The arrow keys go to the control, which moves
// the choice round the group: the dialog manager would move it on past the
// last item into whatever control follows, up to the next one that starts a
// group. The buttons' own checking, by mouse, stays the system's, and each
// pick is reported to the control.
class RadioGroupPeer final : public ChildPeer<backend::RadioGroupPeer> {
public:
    explicit RadioGroupPeer(TRadioGroup& control)
        : ChildPeer(control, L"BUTTON", BS_GROUPBOX | WS_CLIPCHILDREN, WS_EX_CONTROLPARENT),
          group_(control) {}

    void SetCaption(const String& caption) override { SetText(Widen(caption)); }
    int CaptionExtent() const override { return CaptionEndOf(Text(), Font()); }

    // The frame's font is its caption's; each button keeps its own.
    void SetItemFont(int index, const TFontData& font) override {
        if (Item* item = ItemAt(index)) {
            if (item->FontData == font && item->Font != nullptr) {
                return;
            }
            SharedFont fresh = FontFor(font);
            if (item->Button != nullptr) {
                SendMessageW(item->Button, WM_SETFONT, reinterpret_cast<WPARAM>(Get(fresh)), TRUE);
            }
            item->FontData = font;
            item->Font = std::move(fresh);
        }
    }

    // The circle, the gap after it and the text, with room for the focus
    // rectangle the button draws round its text.
    int ItemExtent(int index) const override {
        const Item* item = ItemAt(index);
        if (item == nullptr) {
            return 0;
        }
        HFONT font = item->Font != nullptr ? Get(item->Font) : Font();
        return GetSystemMetrics(SM_CXMENUCHECK) + MetricsOf(font).tmAveCharWidth / 2 +
               TextExtentOf(font, item->Text).Width + 2;
    }

    void SetItems(const std::vector<String>& items) override {
        for (Item& item : items_) {
            if (item.Button != nullptr) {
                Disown(item.Button);
                DestroyWindow(item.Button);
            }
        }
        items_.clear();
        for (const String& text : items) {
            items_.emplace_back().Text = Widen(text);
        }
        if (HasWindow()) {
            MakeButtons();
        }
    }

    void SetItemBounds(int index, const TRect& b) override {
        if (Item* item = ItemAt(index); item != nullptr && item->Place != b) {
            item->Place = b; // handed the same again as the controls settle, it stays
            if (item->Button != nullptr) {
                SetWindowPos(item->Button, nullptr, b.Left, b.Top, b.Width, b.Height,
                             SWP_NOZORDER | SWP_NOACTIVATE);
            }
        }
    }

    // BM_SETCHECK sends no notification: nothing reports back to the control.
    void SetChecked(int index) override {
        checked_ = index;
        for (std::size_t i = 0; i < items_.size(); ++i) {
            if (HWND button = items_[i].Button) {
                const WPARAM state = static_cast<int>(i) == index ? BST_CHECKED : BST_UNCHECKED;
                if (static_cast<WPARAM>(SendMessageW(button, BM_GETCHECK, 0, 0)) != state) {
                    SendMessageW(button, BM_SETCHECK, state, 0);
                }
            }
        }
    }

    void SetTabStop(int index) override {
        tabStop_ = index;
        for (std::size_t i = 0; i < items_.size(); ++i) {
            if (HWND button = items_[i].Button) {
                SetWindowStyleBit(button, WS_TABSTOP, static_cast<int>(i) == index);
            }
        }
    }

    void FocusItem(int index) override {
        Window(); // the buttons come with it
        if (const Item* item = ItemAt(index); item != nullptr && item->Button != nullptr) {
            ::SetFocus(item->Button);
        }
    }

    int FocusedItem() const override { return IndexOf(GetFocus()); }

    int CaptionHeight() const override { return TextHeightOf(Font()); }

    // A themed button has its parent paint the background into the
    // button's own device context (the client area alone, and nothing
    // else asks a frame for only that). Behind a button, inside the frame,
    // there is only the form's colour: drawing the whole frame and its
    // caption there, clipped away but for that, made up most of the
    // window's first paint under Wine.
    //
    // Otherwise the frame selects its caption's font into the context, and
    // Wine leaves it so: the item would be drawn in the frame's font rather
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

    void Command(HWND from, WORD code) override {
        // An auto radio button has checked itself by now, by mouse or by
        // the dialog manager's arrow keys.
        if (const int index = IndexOf(from); index >= 0 && code == BN_CLICKED) {
            group_.ItemPicked(index);
        }
    }

private:
    static bool ToKey(WPARAM virtualKey, TKey& key) {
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

    static LRESULT ItemMessage(ChildWindow& owner, HWND hwnd, UINT message, WPARAM wParam,
                               LPARAM lParam) {
        auto& peer = static_cast<RadioGroupPeer&>(owner);
        TKey key{};
        switch (message) {
        case WM_GETDLGCODE: {
            const auto* msg = reinterpret_cast<const MSG*>(lParam);
            const LRESULT code = CallOriginal(hwnd, message, wParam, lParam);
            return msg != nullptr && msg->message == WM_KEYDOWN && ToKey(msg->wParam, key)
                       ? code | DLGC_WANTARROWS
                       : code;
        }
        case WM_KEYDOWN:
            if (ToKey(wParam, key) && peer.control_.KeyDown(key, GetKeyState(VK_SHIFT) < 0)) {
                return 0;
            }
            break;
        case WM_NCDESTROY:
            if (Item* item = peer.ItemAt(peer.IndexOf(hwnd))) {
                item->Button = nullptr;
            }
            break;
        default:
            break;
        }
        return CallOriginal(hwnd, message, wParam, lParam);
    }

    // One radio button: what the control told it, and its window once made.
    struct Item {
        std::wstring Text;
        std::optional<TFontData> FontData;
        SharedFont Font;
        TRect Place; // a button is made with no size
        HWND Button = nullptr;
    };

    void Created() override { MakeButtons(); }

    // The buttons, each made once in its place with its text, font, check
    // and tab stop; the first starts the group.
    void MakeButtons() {
        for (std::size_t i = 0; i < items_.size(); ++i) {
            Item& item = items_[i];
            const bool first = i == 0;
            const int index = static_cast<int>(i);
            const DWORD style = WS_CHILD | WS_VISIBLE | BS_AUTORADIOBUTTON |
                                (first ? WS_GROUP : 0) | (index == tabStop_ ? WS_TABSTOP : 0);
            const TRect& b = item.Place;
            item.Button = CreateWindowExW(0, L"BUTTON", item.Text.c_str(), style, b.Left, b.Top,
                                          b.Width, b.Height, Window(),
                                          reinterpret_cast<HMENU>(static_cast<UINT_PTR>(i + 1)),
                                          GetModuleHandleW(nullptr), nullptr);
            if (item.Button == nullptr) {
                continue;
            }
            HFONT font = item.Font != nullptr ? Get(item.Font) : Font();
            SendMessageW(item.Button, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
            if (index == checked_) {
                SendMessageW(item.Button, BM_SETCHECK, BST_CHECKED, 0);
            }
            Adopt(item.Button, ItemMessage);
        }
    }

    Item* ItemAt(int index) {
        return index >= 0 && index < static_cast<int>(items_.size())
                   ? &items_[static_cast<std::size_t>(index)]
                   : nullptr;
    }
    const Item* ItemAt(int index) const { return const_cast<RadioGroupPeer*>(this)->ItemAt(index); }

    int IndexOf(HWND button) const {
        if (button == nullptr) {
            return -1;
        }
        const auto at = std::find_if(items_.begin(), items_.end(),
                                     [button](const Item& item) { return item.Button == button; });
        return at == items_.end() ? -1 : static_cast<int>(at - items_.begin());
    }

    TRadioGroup& group_;
    std::vector<Item> items_;
    int checked_ = -1;
    int tabStop_ = -1;
};

// A single-line edit box; read-only, its text can still be selected and copied.
class EditPeer final : public FocusChildPeer<backend::EditPeer> {
public:
    explicit EditPeer(TLabeledEdit& control)
        : FocusChildPeer(control, L"EDIT", WS_TABSTOP | ES_LEFT | ES_AUTOHSCROLL,
                         WS_EX_CLIENTEDGE) {}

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
    bool readOnly_ = false;
    bool marked_ = false;
};

} // namespace

} // namespace platform::win32

namespace platform::backend {

std::unique_ptr<LabelPeer> CreatePeer(TLabel& label) {
    return std::make_unique<win32::LabelPeer>(label);
}
std::unique_ptr<GroupBoxPeer> CreatePeer(TGroupBox& box) {
    return std::make_unique<win32::GroupBoxPeer>(box);
}
std::unique_ptr<RadioGroupPeer> CreatePeer(TRadioGroup& group) {
    return std::make_unique<win32::RadioGroupPeer>(group);
}
std::unique_ptr<EditPeer> CreatePeer(TLabeledEdit& edit) {
    return std::make_unique<win32::EditPeer>(edit);
}

} // namespace platform::backend
