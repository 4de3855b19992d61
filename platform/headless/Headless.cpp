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
const TControl* focused = nullptr;
int focusedItem = -1;
TControl* hovered = nullptr;
std::vector<ShellRequest> opened;

void Focus(const TControl* control, int item = -1) {
    focused = control;
    focusedItem = item;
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

class GroupBoxPeer final : public RecordingPeer<backend::GroupBoxPeer> {
public:
    using RecordingPeer::RecordingPeer;
    void SetCaption(const String& caption) override { Rec().Text = caption; }
    int CaptionExtent() const override { return headless::CaptionExtent(Rec()); }
};

class RadioGroupPeer final : public RecordingPeer<backend::RadioGroupPeer> {
public:
    using RecordingPeer::RecordingPeer;
    void SetCaption(const String& caption) override { Rec().Text = caption; }
    int CaptionExtent() const override { return headless::CaptionExtent(Rec()); }
    void SetItems(const std::vector<String>& items) override {
        Rec().Items = items;
        Rec().ItemBounds.assign(items.size(), TRect{});
        Rec().ItemFonts.assign(items.size(), Rec().Font);
    }
    void SetItemBounds(int index, const TRect& bounds) override {
        Rec().ItemBounds.at(static_cast<std::size_t>(index)) = bounds;
    }
    void SetItemFont(int index, const TFontData& font) override {
        Rec().ItemFonts.at(static_cast<std::size_t>(index)) = font;
    }
    int ItemExtent(int index) const override { return headless::ItemExtent(Rec(), index); }
    void SetChecked(int index) override { Rec().Checked = index; }
    void SetTabStop(int index) override { Rec().TabStop = index; }
    void FocusItem(int index) override { Focus(&control_, index); }
    int FocusedItem() const override { return focused == &control_ ? focusedItem : -1; }
    int CaptionHeight() const override { return LineHeight(Rec().Font); }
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
    using RecordingPeer::RecordingPeer;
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
    void SetWindowState(TWindowState state) override { Rec().State = state; }
    int Dpi() const override { return screenDpi; }
    int TextHeight(const TFontData& font) const override { return LineHeight(font); }
    void Announce(const String& text) override { Rec().Announcements.push_back(text); }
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

int TextWidth(const String& text, const TFontData& font) {
    const long long width =
        static_cast<long long>(CodePoints(text)) * ((Em(font) + 1) / 2) * textWidth * font.Stretch;
    return static_cast<int>((width + 9999) / 10000);
}

int CaptionExtent(const Record& frame) {
    return MulDiv(Em(frame.Font), 8, 11) + TextWidth(frame.Text, frame.Font);
}

int ItemExtent(const Record& group, int index) {
    const TFontData& font = group.ItemFonts.at(static_cast<std::size_t>(index));
    return LineHeight(font) + TextWidth(group.Items.at(static_cast<std::size_t>(index)), font);
}

void SetTextWidth(int percent) {
    textWidth = percent;
}

void SetWorkArea(const TRect& area, const TMargins& frame) {
    workArea = area;
    frameMargins = frame;
}

void SetScreenDpi(int dpi) {
    screenDpi = dpi;
}

void ClickItem(TRadioGroup& group, int index) {
    // A radio item checks itself when clicked, and takes the focus.
    Focus(&group, index);
    group.ItemPicked(index);
}

void Click(TControl& control) {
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

void PressKey(TKey key, bool shift) {
    if (focused != nullptr) {
        const_cast<TControl*>(focused)->KeyDown(key, shift);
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

int FocusedItem() {
    return focusedItem;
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
std::unique_ptr<GroupBoxPeer> CreatePeer(TGroupBox& box) {
    return std::make_unique<headless::GroupBoxPeer>(box);
}
std::unique_ptr<RadioGroupPeer> CreatePeer(TRadioGroup& group) {
    return std::make_unique<headless::RadioGroupPeer>(group);
}
std::unique_ptr<EditPeer> CreatePeer(TLabeledEdit& edit) {
    return std::make_unique<headless::EditPeer>(edit);
}
std::intptr_t DesktopOpen(const ShellRequest& request) {
    headless::opened.push_back(request);
    return 33;
}

} // namespace platform::backend
