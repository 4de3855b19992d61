// The scenarios' driver on the headless backend: input played through it,
// and the screen read from what its peers were told. With
// SCENARIO_SCREEN=narrow the screen is a phone's, 360 × 640, and the window
// takes its touch layout.

#include "Driver.h"
#include "Headless.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

namespace scenarios {

namespace {

class HeadlessDriver final : public Driver {
public:
    void Show(TForm& form) override { form.Show(); }
    void Click(TControl& control, Spot) override { headless::Click(control); }
    void DoubleClick(TControl& control) override {
        headless::Click(control);
        headless::DoubleClick(control);
    }
    void PointAt(TControl* control) override { headless::PointAt(control); }
    void Press(TKey key, bool shift) override { headless::PressKey(key, shift); }
    void Type(const char* text) override { headless::Type(text); }

    bool Checked(const TButtonControl& button) override {
        return headless::RecordOf(button).Checked;
    }
    String Text(const TLabeledEdit& edit) override { return headless::RecordOf(edit).Text; }
    Looks LooksOf(const TLabel& label) override {
        const TFontData& font = headless::RecordOf(label).Font;
        return {font.Color, font.Style.Contains(fsUnderline)};
    }
    const TControl* FocusedControl() override { return headless::FocusedControl(); }
    bool Minimized(const TForm& form) override {
        return headless::RecordOf(form).State == wsMinimized;
    }
    TSize ClientSize(const TForm& form) override {
        const TRect& b = headless::RecordOf(form).Bounds;
        return {b.Width, b.Height};
    }
    TRect PlaceOf(const TControl& control) override {
        TRect r = headless::RecordOf(control).Bounds;
        for (const TControl* p = control.Parent();
             p != nullptr && dynamic_cast<const TForm*>(p) == nullptr; p = p->Parent()) {
            r.Left += headless::RecordOf(*p).Bounds.Left;
            r.Top += headless::RecordOf(*p).Bounds.Top;
        }
        return r;
    }
    // The backend's fixed metrics: a line E × 13 / 11 high, a frame's
    // caption ending CaptionExtent in, a button's mark and gap a line wide.
    TextPlace TextOf(const TControl& control) override {
        const headless::Record& r = headless::RecordOf(control);
        const TRect place = PlaceOf(control);
        headless::Record bare; // a button without a caption: its mark and gap, a line
        bare.Font = r.Font;
        const int line = headless::ButtonExtent(bare);
        int widest = 0;
        int lines = 0;
        for (std::size_t start = 0; start <= r.Text.size(); ++lines) {
            const std::size_t end = std::min(r.Text.find('\n', start), r.Text.size());
            widest =
                std::max(widest, headless::TextWidth(r.Text.substr(start, end - start), r.Font));
            start = end + 1;
        }
        const int height = lines * line;
        if (dynamic_cast<const TGroupBox*>(&control) != nullptr) {
            const int end = headless::CaptionExtent(r);
            return {{place.Left + end - widest, place.Top, widest, height}, place};
        }
        if (dynamic_cast<const TButtonControl*>(&control) != nullptr) {
            const TRect room{place.Left + line, place.Top, place.Width - line, place.Height};
            return {{room.Left, room.Top + (room.Height - height) / 2, widest, height}, room};
        }
        return {{place.Left, place.Top, widest, height}, place};
    }
    std::vector<String> Announced() override {
        return headless::RecordOf(*Application->MainForm()).Announcements;
    }
    TWindowFrame FrameOf(const TForm& form) override { return headless::RecordOf(form).Frame; }
    TRect OuterRect(const TForm& form) override {
        const headless::Record& r = headless::RecordOf(form);
        const TMargins frame = headless::FrameMargins();
        return {r.Place.Left - frame.Left, r.Place.Top - frame.Top,
                frame.Left + r.Bounds.Width + frame.Right,
                frame.Top + r.Bounds.Height + frame.Bottom};
    }
    TRect WorkArea(const TForm&) override { return headless::WorkArea(); }
};

} // namespace

std::unique_ptr<Driver> MakeDriver() {
    if (const char* screen = std::getenv("SCENARIO_SCREEN");
        screen != nullptr && std::string_view(screen) == "narrow") {
        headless::SetWorkArea({0, 0, 360, 640}, {});
        SetOnAPhone(360);
    }
    return std::make_unique<HeadlessDriver>();
}

void PrepareScreen() {
    headless::SetScreenDpi(Density());
}

void QuitLoopWhenIdle() {}

} // namespace scenarios
