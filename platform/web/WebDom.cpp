// The browser backend's dealings with the document. Elements, styles and
// measurements go through emscripten::val. A DOM event reaches C++ through
// one exported function: the listener a peer registers is a small JS
// closure (web_listen below) that hands the event object to
// web_dom_event together with the address of the C++ handler, and calls
// preventDefault when the handler says it acted on the event.

#include "WebDom.h"

#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

using emscripten::EM_VAL;
using platform::web::Listeners;

extern "C" EMSCRIPTEN_KEEPALIVE int web_dom_event(void* handler, EM_VAL event) {
    const Listeners::Handler& handle = *static_cast<const Listeners::Handler*>(handler);
    return handle(emscripten::val::take_ownership(event)) ? 1 : 0;
}

// The closures are kept on the element as well, so that a peer that goes
// away can take back exactly the listeners it added.
EM_JS(void, web_listen, (EM_VAL target, const char* type, void* handler), {
    var element = Emval.toValue(target);
    var name = UTF8ToString(type);
    var listener = function(event) {
        if (_web_dom_event(handler, Emval.toHandle(event))) {
            event.preventDefault();
        }
    };
    element.webListeners = element.webListeners || [];
    element.webListeners.push([ name, listener ]);
    element.addEventListener(name, listener);
});

EM_JS(void, web_unlisten, (EM_VAL target), {
    var element = Emval.toValue(target);
    (element.webListeners || []).forEach(function(entry) {
        element.removeEventListener(entry[0], entry[1]);
    });
    delete element.webListeners;
});

namespace platform::web {

namespace {

bool focusAllowed = false;

std::vector<std::function<void()>>& StartWork() {
    static std::vector<std::function<void()>> work;
    return work;
}

std::string Px(int value) {
    return std::to_string(value) + "px";
}

// A negative font height is the character height in pixels, the em size; a
// positive one (the cell height, leading included) does not occur in this
// program's layouts and is taken as the em size too.
std::string FontSize(const TFontData& font) {
    return Px(std::abs(font.Height));
}

std::string FontFamily(const TFontData& font) {
    return "\"" + font.Name + "\", sans-serif";
}

const char* FontWeight(const TFontData& font) {
    return font.Style.Contains(fsBold) ? "bold" : "normal";
}

const char* FontStyle(const TFontData& font) {
    return font.Style.Contains(fsItalic) ? "italic" : "normal";
}

} // namespace

val Document() {
    return val::global("document");
}

val CreateElement(const char* tag, const char* kind, const val* parent, bool* adopted) {
    const std::string id = NewId(kind);
    val element = Document().call<val>("getElementById", id);
    const bool found = !element.isNull() && element["localName"].as<std::string>() == tag;
    if (adopted != nullptr) {
        *adopted = found;
    }
    if (found) {
        return element;
    }
    element = Document().call<val>("createElement", val(tag));
    element.set("id", id);
    if (parent != nullptr) {
        parent->call<void>("append", element);
    }
    return element;
}

// Counted per kind, so that the same window gets the same ids wherever it
// is built, and the page's style sheet and markup can name them.
std::string NewId(const char* kind) {
    static std::map<std::string, int> counts;
    return std::string(kind) + std::to_string(++counts[kind]);
}

void AfterStart(std::function<void()> work) {
    StartWork().push_back(std::move(work));
}

void RunAfterStart() {
    for (auto& work : std::exchange(StartWork(), {})) {
        work();
    }
}

void SetBox(const val& element, const TRect& b) {
    val style = element["style"];
    style.set("left", Px(b.Left));
    style.set("top", Px(b.Top));
    style.set("width", Px(b.Width));
    style.set("height", Px(b.Height));
}

std::string CssColor(TColor color) {
    if (IsSystemColor(color)) {
        switch (color & 0xFF) {
        case 5:  // window background
        case 20: // button highlight
            return "#FFFFFF";
        case 15: // button face
            return "#F0F0F0";
        case 16: // button shadow
            return "#A0A0A0";
        default: // window text, button text and the rest
            return "#000000";
        }
    }
    static const char digits[] = "0123456789ABCDEF";
    std::string css = "#";
    for (std::uint8_t part : {RedOf(color), GreenOf(color), BlueOf(color)}) {
        css += digits[part >> 4];
        css += digits[part & 0xF];
    }
    return css;
}

void ApplyFont(const val& element, const TFontData& font) {
    // Each part on its own: the `font` shorthand would also reset the
    // kerning the style sheet turns off.
    val style = element["style"];
    style.set("fontStyle", FontStyle(font));
    style.set("fontWeight", FontWeight(font));
    style.set("fontSize", FontSize(font));
    style.set("fontFamily", FontFamily(font));
    style.set("color", CssColor(font.Color));
    std::string decoration;
    if (font.Style.Contains(fsUnderline)) {
        decoration = "underline";
    }
    if (font.Style.Contains(fsStrikeOut)) {
        decoration += decoration.empty() ? "line-through" : " line-through";
    }
    style.set("textDecorationLine", decoration.empty() ? std::string("none") : decoration);
}

void ApplyStretch(const val& element, int stretch) {
    val style = element["style"];
    style.set("whiteSpace", stretch == 100 ? "" : "pre");
    if (stretch == 100) {
        style.set("transform", "");
        return;
    }
    style.set("transformOrigin", "0 0");
    // In whole hundredths, without the formatting of floating-point numbers
    // (which would add ten kilobytes to the program).
    const std::string hundredths = std::to_string(100 + stretch % 100).substr(1);
    style.set("transform", "scaleX(" + std::to_string(stretch / 100) + "." + hundredths + ")");
}

// Measured on a canvas in the same font and without kerning, as the
// controls draw their text (the page's style sheet turns kerning off). The
// window asks for the same few texts many times while it is built, and a
// browser resolves the canvas's font anew on every setting, so both the
// font and the results are kept.
TSize MeasureText(const TFontData& font, const String& text) {
    static val context = [] {
        val canvas = Document().call<val>("createElement", val("canvas"));
        val context2d = canvas.call<val>("getContext", val("2d"));
        context2d.set("fontKerning", val("none"));
        return context2d;
    }();
    static std::string contextFont;
    // The width as measured and the line's height in pixels.
    static std::map<std::pair<std::string, String>, std::pair<double, int>> measured;

    std::string css = std::string(FontStyle(font)) + " " + FontWeight(font) + " " + FontSize(font) +
                      " " + FontFamily(font);
    auto key = std::make_pair(std::move(css), text);
    auto known = measured.find(key);
    if (known == measured.end()) {
        if (key.first != contextFont) {
            context.set("font", key.first);
            contextFont = key.first;
        }
        const val metrics = context.call<val>("measureText", text);
        const double height = metrics["fontBoundingBoxAscent"].as<double>() +
                              metrics["fontBoundingBoxDescent"].as<double>();
        known = measured
                    .emplace(std::move(key), std::make_pair(metrics["width"].as<double>(),
                                                            static_cast<int>(std::lround(height))))
                    .first;
    }
    const double width = known->second.first * font.Stretch / 100;
    // A hair's tolerance, so that 110.0000001 stays 110.
    return {static_cast<int>(std::ceil(width - 1e-3)), known->second.second};
}

bool KeyOf(const val& event, TKey& key) {
    if (event["altKey"].as<bool>() || event["ctrlKey"].as<bool>() || event["metaKey"].as<bool>()) {
        return false;
    }
    static constexpr struct {
        const char* Name;
        TKey Key;
    } keys[] = {
        {"ArrowUp", TKey::Up},       {"ArrowDown", TKey::Down}, {"ArrowLeft", TKey::Left},
        {"ArrowRight", TKey::Right}, {"Enter", TKey::Enter},    {" ", TKey::Space},
        {"Tab", TKey::Tab},
    };
    const std::string name = event["key"].as<std::string>();
    const auto* found = std::find_if(std::begin(keys), std::end(keys),
                                     [&name](const auto& k) { return name == k.Name; });
    if (found == std::end(keys)) {
        return false;
    }
    key = found->Key;
    return true;
}

Listeners::~Listeners() {
    for (const val& element : elements_) {
        web_unlisten(element.as_handle());
    }
}

void Listeners::Listen(const val& element, const char* type, Handler handler) {
    handlers_.push_back(std::make_unique<Handler>(std::move(handler)));
    if (std::none_of(elements_.begin(), elements_.end(),
                     [&element](const val& e) { return e.strictlyEquals(element); })) {
        elements_.push_back(element);
    }
    web_listen(element.as_handle(), type, handlers_.back().get());
}

bool FocusAllowed() {
    return focusAllowed;
}

void AllowFocus() {
    focusAllowed = true;
}

} // namespace platform::web
