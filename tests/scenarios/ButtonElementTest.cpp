// A button in the browser, of each style: the element the page gets for it
// (a row holding a radio or a checkbox input, or a button element) and what
// clicks and Space on it do there. The input never checks itself: it shows
// what its control says after each click, even when the control's handler
// says otherwise.

#include "Driver.h"

#include <emscripten/val.h>

#include "TestForm.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace scenarios {
namespace {

using emscripten::val;
using Kind = layout::ControlKind;

constexpr layout::Control StoredBox[] = {
    {.Kind = Kind::CheckBox,
     .Name = "Laminated",
     .Bounds = {8, 8, 150, 17},
     .Caption = "С ламинацией",
     .TabOrder = 0},
};

const layout::Form Buttons = TestForm("Buttons", 170, 90, StoredBox);

class PushButton : public TButtonControl {
public:
    PushButton(TComponent* owner, TWinControl* parent)
        : TButtonControl(owner, parent, TButtonStyle::Push) {}
};

class ButtonsForm : public TForm {
public:
    ButtonsForm() : TForm(nullptr) {
        LoadLayout(Buttons, {});
        radio = new TRadioButton(this, this);
        push = new PushButton(this, this);
        radio->SetBounds({8, 30, 150, 17});
        radio->SetCaption("В раме");
        push->SetBounds({8, 55, 75, 25});
        push->SetCaption("Заказать");
    }
    TButtonControl& Get(TButtonStyle style) {
        switch (style) {
        case TButtonStyle::Radio:
            return *radio;
        case TButtonStyle::Check:
            return *dynamic_cast<TCheckBox*>(FindComponent("Laminated"));
        case TButtonStyle::Push:
            break;
        }
        return *push;
    }
    TRadioButton* radio = nullptr;
    PushButton* push = nullptr;
};

TEST(ButtonElement, EachStyleIsItsElementAndShowsOnlyWhatItsControlSays) {
    struct Case {
        TButtonStyle style;
        const char* element;     // the element's tag and the type of its input
        std::vector<bool> shown; // after a click, Space, a click
    };
    const Case cases[] = {
        {TButtonStyle::Radio, "label radio", {true, true, true}},
        {TButtonStyle::Check, "label checkbox", {true, false, true}},
        {TButtonStyle::Push, "button button", {false, false, false}},
    };
    std::unique_ptr<Driver> driver = MakeDriver();
    ButtonsForm form;
    driver->Show(form);
    for (const Case& c : cases) {
        TButtonControl& button = form.Get(c.style);
        SCOPED_TRACE(button.Caption());
        const val element = *static_cast<const val*>(button.Handle());
        const val input = element.call<val>("querySelector", val("input"));
        EXPECT_EQ(element["localName"].as<std::string>() + " " +
                      (input.isNull() ? element : input)["type"].as<std::string>(),
                  c.element);
        int clicks = 0;
        button.OnClick = [&clicks](TObject*) { ++clicks; };
        for (std::size_t i = 0; i < c.shown.size(); ++i) {
            if (i == 1) {
                driver->Press(TKey::Space); // the focus came with the click
            } else {
                driver->Click(button);
            }
            EXPECT_EQ(button.Checked(), c.shown[i]) << i;
            EXPECT_EQ(driver->Checked(button), c.shown[i]) << i;
        }
        // A radio button picked again raises nothing.
        EXPECT_EQ(clicks, c.style == TButtonStyle::Radio ? 1 : 3);
        // The control's handler has the last word: the input shows it.
        button.SetChecked(false);
        button.OnClick = [&button](TObject*) { button.SetChecked(false); };
        driver->Click(button);
        EXPECT_FALSE(driver->Checked(button));
    }
}

} // namespace
} // namespace scenarios
