// The scenarios' driver in a browser page: the user's keys pressed by the
// browser itself, the mouse dispatched as DOM events on the elements the
// browser backend made, at the points where a mouse would press, and the
// screen read from what the page shows: which radio input is checked, the
// edit's value, the document's active element, a label's computed colour
// and text decoration, the form element's size, and every text the window's
// live region is given, as a screen reader hears it.
//
// A key goes to the runner (run-in-browser.mjs), which has the browser
// press it as a visitor's keyboard does, while the test waits: so the
// page's own default actions answer it, a radio input's to Space and a
// link's to Enter, and Tab's focus navigation, out of the page at either
// end of the window's order, through the browser's own controls, and back
// in, in either browser.
//
// A mouse event a script dispatches runs no default action of the browser
// but a click's activation (a label's click reaching its radio input, which
// then takes the focus and is checked). What a real press does besides,
// this driver does as Chromium does, and only where the page has not
// prevented it: a mouse press focuses the focusable element under it, or
// leaves nothing focused; a typed or pasted text goes in where the element
// takes text.

#include "Driver.h"
#include "WebDom.h"

#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>
#include <emscripten/val.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

// Presses the mouse at a point of the viewport, `presses` the count of
// this click in a row (2: the second click of a double click).
EM_JS(void, scenario_click, (double x, double y, int presses), {
    var target = document.elementFromPoint(x, y);
    if (!target) {
        throw new Error("nothing at " + x + ", " + y);
    }
    var init = {
        bubbles : true,
        cancelable : true,
        composed : true,
        clientX : x,
        clientY : y,
        button : 0,
        detail : presses,
        view : window
    };
    init.buttons = 1;
    if (target.dispatchEvent(new MouseEvent("mousedown", init))) {
        var focusable = target.closest("a[href], input:not([disabled]), button, [tabindex]");
        if (focusable) {
            focusable.focus();
        } else if (document.activeElement) {
            document.activeElement.blur();
        }
    }
    init.buttons = 0;
    target.dispatchEvent(new MouseEvent("mouseup", init));
    target.dispatchEvent(new MouseEvent("click", init));
    if (presses == 2) {
        target.dispatchEvent(new MouseEvent("dblclick", init));
    }
});

// Moves the mouse to a point: out of the elements it leaves, deepest
// first, and into those it enters, outermost first, as a browser reports
// a move.
EM_JS(void, scenario_move, (double x, double y), {
    var target = document.elementFromPoint(x, y);
    var from = window.scenarioHovered || null;
    if (from == target) {
        return;
    }
    var init = {bubbles : false, cancelable : false, clientX : x, clientY : y, view : window};
    var chain = function(element) {
        var list = [];
        for (var e = element; e; e = e.parentElement) {
            list.push(e);
        }
        return list;
    };
    var left = chain(from).filter(function(e) { return !e.contains(target); });
    var entered = chain(target).filter(function(e) { return !e.contains(from); });
    if (from) {
        from.dispatchEvent(new MouseEvent("mouseout", Object.assign({}, init, {bubbles : true})));
    }
    left.forEach(function(e) { e.dispatchEvent(new MouseEvent("mouseleave", init)); });
    if (target) {
        target.dispatchEvent(
            new MouseEvent("mouseover", Object.assign({}, init, {bubbles : true})));
    }
    entered.reverse().forEach(function(e) { e.dispatchEvent(new MouseEvent("mouseenter", init)); });
    window.scenarioHovered = target;
});

EM_JS(void, scenario_forget_mouse, (), { window.scenarioHovered = null; });

// Has the browser press a key on whatever has the focus, as a visitor's
// keyboard does, and waits until it has; false where it cannot.
EM_ASYNC_JS(bool, scenario_press, (const char* name, bool shift), {
    var press = window.scenarioPress;
    return press ? Boolean(await press(UTF8ToString(name), shift)) : false;
});

// Has the browser give the page its focus, where a scenario before left it
// among the browser's own controls, and waits until it has.
EM_ASYNC_JS(void, scenario_focus_page, (), {
    if (window.scenarioFocusPage) {
        await window.scenarioFocusPage();
    }
});

// What a screen reader hears from a live region: each text the region is
// given, in order, as it is given (a text set again, cleared first or not,
// is heard again; the clearing itself says nothing). The records come to
// the observer after the test's own code has run, so each reading takes the
// ones not yet delivered first.
EM_JS(void, scenario_define_hearing, (), {
    var heard = function(records) {
        records.forEach(function(record) {
            var text = record.type == "characterData"
                           ? record.target.data
                           : Array.prototype.map
                                 .call(
                                     record.addedNodes, function(n) { return n.textContent; })
                                 .join("");
            if (text.trim()) {
                window.scenarioSaid.push(text.trim());
            }
        });
    };
    window.scenarioHear = function(region) {
        if (window.scenarioEar) {
            window.scenarioEar.disconnect();
        }
        window.scenarioSaid = [];
        window.scenarioEar = new MutationObserver(heard);
        window.scenarioEar.observe(region,
                                   {childList : true, characterData : true, subtree : true});
    };
    window.scenarioHeard = function() {
        heard(window.scenarioEar.takeRecords());
        return window.scenarioSaid.slice();
    };
});

// Types text on the active element, a character at a time, then pastes it
// once more.
EM_JS(void, scenario_type, (const char* chars), {
    var text = UTF8ToString(chars);
    var target = document.activeElement || document.body;
    Array.from(text).forEach(function(c) {
        var init = {key : c, bubbles : true, cancelable : true, composed : true, view : window};
        if (target.dispatchEvent(new KeyboardEvent("keydown", init))) {
            document.execCommand("insertText", false, c);
        }
        target.dispatchEvent(new KeyboardEvent("keyup", init));
    });
    var data = new DataTransfer();
    data.setData("text/plain", text);
    var paste =
        new ClipboardEvent("paste", {clipboardData : data, bubbles : true, cancelable : true});
    if (target.dispatchEvent(paste)) {
        document.execCommand("insertText", false, text);
    }
});

// Where an element and its text stand in the form's client area, in CSS
// pixels, as the browser laid them out: [left, top, width, height] of the
// element, its text and the text's room. A frame's text is its legend's,
// in the fieldset; a button row's its caption span's, in the row from
// where the span starts; an edit's its value measured on a canvas in the
// input's computed font, in the input's content box; any other's its own
// text, in its box. The text's box is the union of its line boxes
// (transforms included: a narrowed caption is scaled across).
EM_JS(void, scenario_define_places, (), {
    window.scenarioPlaces = function(element, form) {
        var origin = form.getBoundingClientRect();
        var x0 = origin.left + form.clientLeft;
        var y0 = origin.top + form.clientTop;
        var box = function(l, t, r, b) {
            var left = Math.round(l - x0);
            var top = Math.round(t - y0);
            return [ left, top, Math.round(r - x0) - left, Math.round(b - y0) - top ];
        };
        var of = function(r) {
            return box(r.left, r.top, r.right, r.bottom);
        };
        var range = function(e) {
            var r = document.createRange();
            r.selectNodeContents(e);
            return r.getBoundingClientRect();
        };
        var place = element.getBoundingClientRect();
        var text = place;
        var room = place;
        var span = element.querySelector(":scope > span");
        if (element.tagName == "FIELDSET") {
            text = range(element.querySelector(":scope > legend"));
        } else if (span) {
            text = range(span);
            room = new DOMRect(span.getBoundingClientRect().left, place.top,
                               place.right - span.getBoundingClientRect().left, place.height);
        } else if (element.tagName == "INPUT") {
            var style = getComputedStyle(element);
            var left = place.left + element.clientLeft + parseFloat(style.paddingLeft);
            var top = place.top + element.clientTop + parseFloat(style.paddingTop);
            room = new DOMRect(left, top,
                               element.clientWidth - parseFloat(style.paddingLeft) -
                                   parseFloat(style.paddingRight),
                               element.clientHeight - parseFloat(style.paddingTop) -
                                   parseFloat(style.paddingBottom));
            window.scenarioCanvas = window.scenarioCanvas || document.createElement("canvas");
            var context = window.scenarioCanvas.getContext("2d");
            context.font = style.font;
            var m = context.measureText(element.value);
            var height = m.fontBoundingBoxAscent + m.fontBoundingBoxDescent;
            text = new DOMRect(left, top + (room.height - height) / 2, m.width, height);
        } else {
            text = range(element);
        }
        return of(place).concat(of(text), of(room));
    };
});

namespace scenarios {

namespace {

using emscripten::val;

const val& ElementOf(const TControl& control) {
    return *static_cast<const val*>(control.Handle());
}

struct Point {
    double X;
    double Y;
};

// Scrolled into view first, as a user scrolls to what they act on: a point
// outside the viewport hits nothing.
void InView(const val& element) {
    val options = val::object();
    options.set("block", "nearest");
    element.call<void>("scrollIntoView", options);
}

Point Centre(const val& element) {
    InView(element);
    const val r = element.call<val>("getBoundingClientRect");
    return {r["left"].as<double>() + r["width"].as<double>() / 2,
            r["top"].as<double>() + r["height"].as<double>() / 2};
}

// The input of a button's row.
val InputOf(const TButtonControl& button) {
    return ElementOf(button).call<val>("querySelector", val("input"));
}

// "rgb(0, 0, 255)" as a colour value.
TColor ParseColor(const std::string& css) {
    int r = 0;
    int g = 0;
    int b = 0;
    if (std::sscanf(css.c_str(), "rgb(%d, %d, %d)", &r, &g, &b) != 3) {
        ADD_FAILURE() << "not an opaque colour: " << css;
    }
    return RGBColor(static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g),
                    static_cast<std::uint8_t>(b));
}

// The control whose element is `element`, searched through everything the
// component owns.
const TControl* ControlOf(const TComponent& owner, const val& element) {
    for (int i = 0; i < owner.ComponentCount(); ++i) {
        const TComponent* c = owner.Components(i);
        if (const auto* control = dynamic_cast<const TControl*>(c);
            control != nullptr && ElementOf(*control).strictlyEquals(element)) {
            return control;
        }
        if (const TControl* found = ControlOf(*c, element)) {
            return found;
        }
    }
    return nullptr;
}

class WebDriver final : public Driver {
public:
    // The page, which has the browser's focus, has shown the window, and
    // the program runs: from here on the window may move the focus, as it
    // may once the page's program has started.
    // What the window says is heard from its live region from here on.
    void Show(TForm& form) override {
        form_ = &form;
        scenario_focus_page();
        scenario_forget_mouse();
        scenario_define_hearing();
        scenario_define_places();
        val::global("scenarioHear")(ElementOf(form).call<val>("querySelector", val("[aria-live]")));
        platform::web::AllowFocus();
        form.Show();
    }
    // A button's row on its caption, just right of the mark, or at the far
    // end of the row: the last pixel before its frame's two-pixel edge, or
    // before the next button where buttons stand side by side, which only a
    // row that reaches that far picks. Anything else in its middle.
    void Click(TControl& control, Spot spot) override {
        const auto* button = dynamic_cast<const TButtonControl*>(&control);
        if (button == nullptr) {
            const Point at = Centre(ElementOf(control));
            scenario_click(at.X, at.Y, 1);
            return;
        }
        const val& row = ElementOf(*button);
        InView(row);
        const val r = row.call<val>("getBoundingClientRect");
        const double y = r["top"].as<double>() + r["height"].as<double>() / 2;
        double end =
            ElementOf(*button->Parent()).call<val>("getBoundingClientRect")["right"].as<double>() -
            3;
        for (const TControl* sibling : button->Parent()->Controls()) {
            if (sibling == button || dynamic_cast<const TButtonControl*>(sibling) == nullptr) {
                continue;
            }
            const val other = ElementOf(*sibling).call<val>("getBoundingClientRect");
            if (other["top"].as<double>() == r["top"].as<double>() &&
                other["left"].as<double>() > r["left"].as<double>()) {
                end = std::min(end, other["left"].as<double>() - 1);
            }
        }
        const double x = spot == Spot::Caption ? r["left"].as<double>() + platform::web::kMarkSize +
                                                     platform::web::kMarkGap + 3
                                               : end;
        scenario_click(x, y, 1);
    }
    void DoubleClick(TControl& control) override {
        const Point at = Centre(ElementOf(control));
        scenario_click(at.X, at.Y, 1);
        scenario_click(at.X, at.Y, 2);
    }
    // Onto a control's middle, or an empty spot of the window: the links'
    // frame, below and right of the last link.
    void PointAt(TControl* control) override {
        if (control != nullptr) {
            const Point at = Centre(ElementOf(*control));
            scenario_move(at.X, at.Y);
        } else {
            const val r = ElementOf(*form_).call<val>("getBoundingClientRect");
            scenario_move(r["left"].as<double>() + 290, r["top"].as<double>() + 290);
        }
    }
    void Press(TKey key, bool shift) override {
        static constexpr const char* names[] = {"Tab",        "ArrowUp", "ArrowDown", "ArrowLeft",
                                                "ArrowRight", "Enter",   " "};
        if (!scenario_press(names[static_cast<int>(key)], shift)) {
            ADD_FAILURE() << "the browser did not press " << names[static_cast<int>(key)];
        }
    }
    void Type(const char* text) override { scenario_type(text); }

    // A push button has no check to show.
    bool Checked(const TButtonControl& button) override {
        const val input = InputOf(button);
        return !input.isNull() && input["checked"].as<bool>();
    }
    String Text(const TLabeledEdit& edit) override {
        return ElementOf(edit)["value"].as<std::string>();
    }
    Looks LooksOf(const TLabel& label) override {
        const val style = val::global("getComputedStyle")(ElementOf(label));
        return {ParseColor(style["color"].as<std::string>()),
                style["textDecorationLine"].as<std::string>().find("underline") !=
                    std::string::npos};
    }
    // The control whose element is the focused one or holds it (a button's
    // row holds its input), inside the window.
    const TControl* FocusedControl() override {
        if (form_ == nullptr) {
            return nullptr;
        }
        const val& window = ElementOf(*form_);
        for (val e = val::global("document")["activeElement"];
             !e.isNull() && !e.strictlyEquals(window) && window.call<bool>("contains", e);
             e = e["parentElement"]) {
            if (const TControl* control = ControlOf(*form_, e)) {
                return control;
            }
        }
        return nullptr;
    }
    bool Minimized(const TForm&) override { return false; }
    bool InPage() const override { return true; }
    TSize ClientSize(const TForm& form) override {
        const val& element = ElementOf(form);
        return {element["clientWidth"].as<int>(), element["clientHeight"].as<int>()};
    }
    TRect PlaceOf(const TControl& control) override { return Places(control)[0]; }
    TextPlace TextOf(const TControl& control) override {
        const std::array<TRect, 3> places = Places(control);
        return {places[1], places[2]};
    }
    std::vector<String> Announced() override {
        const val said = val::global("scenarioHeard")();
        std::vector<String> texts;
        for (int i = 0; i < said["length"].as<int>(); ++i) {
            texts.push_back(said[i].as<std::string>());
        }
        return texts;
    }
    // A window in a page has no frame nor place of its own (the scenarios
    // that ask for them skip there): nothing to read.
    TWindowFrame FrameOf(const TForm&) override { return {}; }
    TRect OuterRect(const TForm&) override { return {}; }
    TRect WorkArea(const TForm&) override { return {}; }

private:
    std::array<TRect, 3> Places(const TControl& control) const {
        const val numbers = val::global("scenarioPlaces")(ElementOf(control), ElementOf(*form_));
        std::array<TRect, 3> places;
        for (std::size_t i = 0; i < places.size(); ++i) {
            const auto at = [&numbers, i](int k) { return numbers[4 * i + k].as<int>(); };
            places[i] = {at(0), at(1), at(2), at(3)};
        }
        return places;
    }

    TForm* form_ = nullptr;
};

// Tells the page how the run went, once every test has run.
class ResultToPage final : public ::testing::EmptyTestEventListener {
    void OnTestProgramEnd(const ::testing::UnitTest& unit) override {
        val::global("scenariosEnded")(unit.Passed());
    }
};

[[maybe_unused]] const bool reporting = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new ResultToPage);
    return true;
}();

} // namespace

std::unique_ptr<Driver> MakeDriver() {
    return std::make_unique<WebDriver>();
}

// The browser lays the page out in CSS pixels at whatever density it has.
void PrepareScreen() {}

void QuitLoopWhenIdle() {}

} // namespace scenarios
