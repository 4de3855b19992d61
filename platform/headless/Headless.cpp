// The headless backend: peers that write down what they are told, for tests
// and for building the window where no toolkit is installed.

#include "Headless.h"

#include "Peer.h"
#include "Scaling.h"

#include <algorithm>
#include <map>
#include <utility>

namespace platform::headless {

namespace {

int Em(const TFontData& font) {
    return font.Height < 0 ? -font.Height : font.Height;
}

int LineHeight(const TFontData& font) {
    return MulDiv(Em(font), 13, 11);
}

int CodePoints(const String& text) {
    return static_cast<int>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

int textWidth = 100;

std::map<const TControl*, Record>& Records() {
    static std::map<const TControl*, Record> records;
    return records;
}

int screenDpi = 96;
TRect workArea{0, 0, 1280, 1024};
TMargins frameMargins;
bool tabCycleOpen = false;
const TControl* focused = nullptr;
TControl* hovered = nullptr;
std::vector<ShellRequest> opened;

void Focus(const TControl* control) {
    focused = control;
}

// Shared by every peer: its record, and the settings every control has.
template <typename Interface> class RecordingPeer : public Interface {
public:
    explicit RecordingPeer(const TControl& control) : control_(control) {
        Records()[&control_] = Record{};
    }
    ~RecordingPeer() override {
        Records().erase(&control_);
        if (focused == &control_) {
            Focus(nullptr);
        }
        if (hovered == &control_) {
            hovered = nullptr;
        }
    }
    void* Handle() const override { return const_cast<TControl*>(&control_); }
    void SetBounds(const TRect& bounds) override { Rec().Bounds = bounds; }
    void SetFont(const TFontData& font) override { Rec().Font = font; }

protected:
    Record& Rec() const { return Records()[&control_]; }
    const TControl& control_;
};

class LabelPeer final : public RecordingPeer<backend::LabelPeer> {
public:
    using RecordingPeer::RecordingPeer;
    void SetCaption(const String& caption) override { Rec().Text = caption; }
    void SetCursor(TCursor cursor) override { Rec().Cursor = cursor; }
    void SetLink(bool link, const String& address) override {
        Rec().Link = link;
        Rec().Address = address;
    }
    TSize TextExtent(const String& text) const override {
        const TFontData& font = Rec().Font;
        return {TextWidth(text, font), LineHeight(font)};
    }
    void SetFocus() override { Focus(&control_); }
    bool Focused() const override { return focused == &control_; }
};

class FramePeer final : public RecordingPeer<backend::FramePeer> {
public:
    using RecordingPeer::RecordingPeer;
    void SetCaption(const String& caption) override { Rec().Text = caption; }
    int CaptionExtent() const override { return headless::CaptionExtent(Rec()); }
    int CaptionHeight() const override { return LineHeight(Rec().Font); }
};

class ButtonPeer final : public RecordingPeer<backend::ButtonPeer> {
public:
    using RecordingPeer::RecordingPeer;
    void SetCaption(const String& caption) override { Rec().Text = caption; }
    void SetChecked(bool checked) override { Rec().Checked = checked; }
    void SetTabStop(bool tabStop) override { Rec().TabStop = tabStop; }
    int Extent() const override { return ButtonExtent(Rec()); }
    void SetFocus() override { Focus(&control_); }
    bool Focused() const override { return focused == &control_; }
};

class EditPeer final : public RecordingPeer<backend::EditPeer> {
public:
    using RecordingPeer::RecordingPeer;
    void SetText(const String& text) override { Rec().Text = text; }
    void SetReadOnly(bool readOnly) override { Rec().ReadOnly = readOnly; }
    void SetFocus() override { Focus(&control_); }
    bool Focused() const override { return focused == &control_; }
};

class FormPeer final : public RecordingPeer<backend::FormPeer> {
public:
    explicit FormPeer(TForm& form) : RecordingPeer(form), form_(form), open_(tabCycleOpen) {}
    void SetCaption(const String& caption) override { Rec().Text = caption; }
    void SetFocus() override {}
    bool Focused() const override { return Rec().Visible; }
    void SetStyle(const TWindowFrame& frame, TColor color) override {
        Rec().Frame = frame;
        Rec().Color = color;
    }
    void SetTabOrder(const std::vector<backend::ControlPeer*>& order) override {
        Rec().TabOrder.clear();
        for (backend::ControlPeer* peer : order) {
            Rec().TabOrder.push_back(static_cast<const TControl*>(peer->Handle()));
        }
    }
    TRect WorkArea() const override { return workArea; }
    TMargins FrameMargins() const override { return frameMargins; }
    void MoveTo(int left, int top) override { Rec().Place = {left, top, 0, 0}; }
    void Show() override { Rec().Visible = true; }
    void Close() override { Rec().Visible = false; }
    TWindowState WindowState() const override { return Rec().State; }
    // Minimizing takes the user's attention away, with the focus; restoring
    // brings the window back to the front.
    void SetWindowState(TWindowState state) override {
        const bool wasMinimized = Rec().State == wsMinimized;
        Rec().State = state;
        if (state == wsMinimized && !wasMinimized) {
            form_.Deactivated();
            Focus(nullptr);
        } else if (state != wsMinimized && wasMinimized) {
            form_.Activated();
        }
    }
    bool TabCycleOpen() const override { return open_; }
    int Dpi() const override { return screenDpi; }
    int TextHeight(const TFontData& font) const override { return LineHeight(font); }
    void Announce(const String& text) override { Rec().Announcements.push_back(text); }

private:
    TForm& form_;
    bool open_;
};

class ApplicationPeer final : public backend::ApplicationPeer {
public:
    void Initialize() override {}
    // Nothing comes from outside, so there is nothing to wait for.
    void Run(std::function<void(backend::LoopEnd)> ended) override {
        ended(backend::LoopEnd::Closed);
    }
    void ProcessMessages() override {}
};

} // namespace

const Record& RecordOf(const TControl& control) {
    return Records().at(&control);
}

std::vector<Record> ItemRecords(const TRadioGroup& group) {
    std::vector<Record> records;
    for (const TRadioButton* button : group.Buttons()) {
        records.push_back(RecordOf(*button));
    }
    return records;
}

std::vector<TRect> ItemBounds(const TRadioGroup& group) {
    std::vector<TRect> bounds;
    for (const TRadioButton* button : group.Buttons()) {
        bounds.push_back(RecordOf(*button).Bounds);
    }
    return bounds;
}

int TextWidth(const String& text, const TFontData& font) {
    const long long width =
        static_cast<long long>(CodePoints(text)) * ((Em(font) + 1) / 2) * textWidth * font.Stretch;
    return static_cast<int>((width + 9999) / 10000);
}

int CaptionExtent(const Record& frame) {
    return MulDiv(Em(frame.Font), 8, 11) + TextWidth(frame.Text, frame.Font);
}

int ButtonExtent(const Record& button) {
    int widest = 0;
    for (std::size_t start = 0; start <= button.Text.size();) {
        const std::size_t end = std::min(button.Text.find('\n', start), button.Text.size());
        widest = std::max(widest, TextWidth(button.Text.substr(start, end - start), button.Font));
        start = end + 1;
    }
    return LineHeight(button.Font) + widest;
}

void SetTextWidth(int percent) {
    textWidth = percent;
}

void SetWorkArea(const TRect& area, const TMargins& frame) {
    workArea = area;
    frameMargins = frame;
}

TRect WorkArea() {
    return workArea;
}

TMargins FrameMargins() {
    return frameMargins;
}

void SetTabCycleOpen(bool open) {
    tabCycleOpen = open;
}

void SetScreenDpi(int dpi) {
    screenDpi = dpi;
}

void ClickItem(TRadioGroup& group, int index) {
    Click(*group.Buttons().at(static_cast<std::size_t>(index)));
}

void Click(TControl& control) {
    if (dynamic_cast<TButtonControl*>(&control) != nullptr) {
        Focus(&control);
    }
    control.Click();
}

void DoubleClick(TControl& control) {
    control.DblClick();
}

void PointAt(TControl* control) {
    if (control == hovered) {
        return;
    }
    if (TControl* left = std::exchange(hovered, control)) {
        left->MouseLeave();
    }
    if (control != nullptr) {
        control->MouseEnter();
    }
}

// The first shown window whose tab cycle is open.
TForm* OpenCycleForm() {
    for (const auto& [control, record] : Records()) {
        if (auto* form = dynamic_cast<TForm*>(const_cast<TControl*>(control));
            form != nullptr && record.Visible && form->TabCycleOpen()) {
            return form;
        }
    }
    return nullptr;
}

// At the end of an open cycle no control takes the Tab, and it leaves the
// window for the surroundings, where nothing of ours has the focus; from
// there the next Tab comes back in at the window's first tab stop,
// Shift+Tab at its last, as a browser's focus navigation enters it.
void PressKey(TKey key, bool shift) {
    if (auto* control = const_cast<TControl*>(focused)) {
        const auto* form = dynamic_cast<const TForm*>(control->Host());
        if (control->KeyDown(key, shift)) {
            return;
        }
        // Space presses the button with the focus, as a native button does.
        if (key == TKey::Space && dynamic_cast<TButtonControl*>(control) != nullptr) {
            control->Click();
        } else if (key == TKey::Tab && form != nullptr && form->TabCycleOpen()) {
            Focus(nullptr);
        }
    } else if (key == TKey::Tab) {
        if (TForm* form = OpenCycleForm()) {
            form->SelectNext(nullptr, !shift);
        }
    }
}

void Type(const String& text) {
    if (auto* edit = dynamic_cast<TLabeledEdit*>(const_cast<TControl*>(focused));
        edit != nullptr && !edit->ReadOnly()) {
        edit->SetText(edit->Text() + text);
    }
}

const TControl* FocusedControl() {
    return focused;
}

const std::vector<ShellRequest>& OpenedRequests() {
    return opened;
}

void ClearOpenedRequests() {
    opened.clear();
}

} // namespace platform::headless

namespace platform::backend {

std::unique_ptr<ApplicationPeer> CreateApplicationPeer() {
    return std::make_unique<headless::ApplicationPeer>();
}
std::unique_ptr<FormPeer> CreatePeer(TForm& form) {
    return std::make_unique<headless::FormPeer>(form);
}
std::unique_ptr<LabelPeer> CreatePeer(TLabel& label) {
    return std::make_unique<headless::LabelPeer>(label);
}
std::unique_ptr<FramePeer> CreatePeer(TGroupBox& box) {
    return std::make_unique<headless::FramePeer>(box);
}
std::unique_ptr<ButtonPeer> CreatePeer(TButtonControl& button) {
    return std::make_unique<headless::ButtonPeer>(button);
}
std::unique_ptr<EditPeer> CreatePeer(TLabeledEdit& edit) {
    return std::make_unique<headless::EditPeer>(edit);
}
std::intptr_t DesktopOpen(const ShellRequest& request) {
    headless::opened.push_back(request);
    return 33;
}

} // namespace platform::backend
