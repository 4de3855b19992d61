// The browser's native widgets behind each kind of control: plain HTML
// elements, absolutely placed in CSS pixels inside the form's element, so
// that the page reads like any accessible form to a screen reader and keeps
// the browser's own keyboard navigation.
//
// - a frame is a fieldset named by its legend; a radio group's is a radio
//   group to screen readers, since its buttons' inputs share one `name`;
// - a radio button (a check box) is a radio (checkbox) input inside a label
//   that spans the button's whole row, its caption in a span after the
//   mark; a push button is a button element;
// - a labelled edit is a text input named by a real `label for=`;
// - a label is an `a`, which is a real link (`href`, opening in a new tab)
//   when the label acts as one, and plain text otherwise;
// - the form is a section of the page named by its caption, with a polite
//   live region for what the window announces.
//
// The page may already hold these elements, written at build time by this
// same code (see WebDom.h): the peers then take them over, keeping what the
// visitor has checked, so that the window is there before the program is.
//
// Tab and Shift+Tab go to the controls, like the other keys they act on,
// and the form decides where the focus goes, as on the desktop. A page's
// window does not keep the focus to itself: its tab cycle is open, so at
// either end of the order the form leaves the key alone and the browser
// moves the focus on, to the rest of the page or to its own controls.
// Coming back, the browser enters the window at its first tabbable element
// in document order (its last, with Shift+Tab): the elements are made in
// the stored layout's order, which is the window's tab order, and of a
// radio group's buttons only the one its group says is a tab stop (roving
// tabindex), so that is the form's first (last) tab stop.

#include "Forms.h"
#include "Peer.h"
#include "WebDom.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace platform::web {

namespace {

val& ElementOf(void* handle) {
    return *static_cast<val*>(handle);
}

// The element a control's element goes into: its parent's, or the page's
// body for a form.
val ParentElement(const TControl& control) {
    void* handle = backend::ParentHandle(control);
    return handle != nullptr ? ElementOf(handle) : Document()["body"];
}

val CreateChild(const char* tag, const char* kind, const TControl& control,
                bool* adopted = nullptr) {
    const val parent = ParentElement(control);
    return CreateElement(tag, kind, &parent, adopted);
}

bool HasFocus(const val& element) {
    return Document()["activeElement"].strictlyEquals(element);
}

void Focus(const val& element) {
    if (FocusAllowed()) {
        element.call<void>("focus");
    }
}

// Reports the keys the control acts on; the browser handles the others.
void ReportKeys(Listeners& listeners, const val& element, TControl& control) {
    listeners.Listen(element, "keydown", [&control](const val& event) {
        TKey key;
        return KeyOf(event, key) && control.KeyDown(key, event["shiftKey"].as<bool>());
    });
}

// What every element peer does: owns its element, places it and gives it
// its font, narrowed or not on the element that holds its text. The element
// leaves the page with the peer.
template <typename Base> class ElementPeer : public Base {
public:
    explicit ElementPeer(val element)
        : element_(std::move(element)), fontHolder_(element_), text_(element_) {}
    ~ElementPeer() override { element_.call<void>("remove"); }

    void* Handle() const override { return const_cast<val*>(&element_); }
    // The controls hand their whole state over again on every change of
    // scale or layout; only what really changed reaches the page.
    void SetBounds(const TRect& bounds) override {
        if (!bounds_ || *bounds_ != bounds) {
            bounds_ = bounds;
            SetBox(element_, bounds);
        }
    }
    void SetFont(const TFontData& font) override {
        if (!font_ || *font_ != font) {
            if (!font_ || font_->Stretch != font.Stretch) {
                ApplyStretch(text_, font.Stretch);
            }
            font_ = font;
            ApplyFont(fontHolder_, font);
        }
    }

protected:
    // The text is in a child of the element (a frame's caption, a button's
    // caption), which is narrowed alone; the font may be that child's alone
    // too (a button's, beside its mark).
    void TextIn(const val& child) { text_ = child; }
    void FontOn(const val& child) { fontHolder_ = child; }
    val& Element() { return element_; }
    const val& Element() const { return element_; }
    TFontData Font() const { return font_.value_or(TFontData{}); }
    Listeners listeners_;

private:
    val element_;
    val fontHolder_;
    val text_;
    std::optional<TRect> bounds_;
    std::optional<TFontData> font_;
};

class LabelPeer final : public ElementPeer<backend::LabelPeer> {
public:
    LabelPeer(TLabel& label, const char* tag, const char* kind)
        : ElementPeer(CreateChild(tag, kind, label)) {
        // The second press of a double click is a double click, as on the
        // desktop; the browser counts the presses in `detail`. A click made
        // by a screen reader's default action counts none (0): a click.
        // The control's click opens a link, so the link's own following of
        // its address is stopped; a click with a modifier key (a new tab or
        // window, a download) is left to the browser.
        listeners_.Listen(Element(), "click", [this, &label](const val& event) {
            if (link_ && (event["ctrlKey"].as<bool>() || event["shiftKey"].as<bool>() ||
                          event["metaKey"].as<bool>() || event["altKey"].as<bool>() ||
                          event["button"].as<int>() != 0)) {
                return false;
            }
            const int presses = event["detail"].as<int>();
            if (presses > 0 && presses % 2 == 0) {
                label.DblClick();
            } else {
                label.Click();
            }
            return link_;
        });
        // A link is reached with Tab; pressed with the mouse it opens and
        // leaves the focus where it was, as a label does on the desktop
        // (the browser would focus the link on the press).
        listeners_.Listen(Element(), "mousedown", [this](const val& event) {
            return link_ && event["button"].as<int>() == 0;
        });
        listeners_.Listen(Element(), "mouseenter", [&label](const val&) {
            label.MouseEnter();
            return false;
        });
        listeners_.Listen(Element(), "mouseleave", [&label](const val&) {
            label.MouseLeave();
            return false;
        });
        ReportKeys(listeners_, Element(), label);
    }

    void SetCaption(const String& caption) override {
        if (!caption_ || *caption_ != caption) {
            caption_ = caption;
            Element().set("textContent", caption);
        }
    }
    void SetCursor(TCursor cursor) override {
        if (cursor != cursor_) {
            cursor_ = cursor;
            Element()["style"].set("cursor", cursor == crHandPoint ? "pointer" : "");
        }
    }
    // A link without an address of its own still acts as one for the
    // keyboard and screen readers.
    void SetLink(bool link, const String& address) override {
        link_ = link;
        const bool real = link && !address.empty();
        for (const char* name : {"href", "target", "rel", "role", "tabindex"}) {
            Element().call<void>("removeAttribute", val(name));
        }
        if (real) {
            Element().call<void>("setAttribute", val("href"), address);
            Element().call<void>("setAttribute", val("target"), val("_blank"));
            Element().call<void>("setAttribute", val("rel"), val("noopener"));
        } else if (link) {
            Element().call<void>("setAttribute", val("role"), val("link"));
            Element().call<void>("setAttribute", val("tabindex"), val("0"));
        }
    }
    TSize TextExtent(const String& text) const override { return MeasureText(Font(), text); }
    void SetFocus() override { Focus(Element()); }
    bool Focused() const override { return HasFocus(Element()); }

private:
    std::optional<String> caption_;
    TCursor cursor_ = crDefault;
    bool link_ = false;
};

// The radio inputs of one frame share a `name`, which makes them one group
// to the browser (one tab stop, the arrow keys among them) and to screen
// readers. A frame of choices names its set as it is made, so that the
// page's markup keeps the names it had; a button in any other parent takes
// the parent element's id.
std::map<const void*, std::string>& ChoiceNames() {
    static std::map<const void*, std::string> names;
    return names;
}

std::string ChoiceNameIn(const TControl& button) {
    void* parent = backend::ParentHandle(button);
    const auto known = ChoiceNames().find(parent);
    if (known != ChoiceNames().end()) {
        return known->second;
    }
    return parent != nullptr ? ElementOf(parent)["id"].as<std::string>() : std::string();
}

// A frame: a fieldset with its caption in a legend, drawn with its padding
// spaces on the frame line, and without them the frame's accessible name
// (which the legend would give with its spaces). A fieldset of radio inputs
// is what screen readers present as a radio group, named by that caption.
class FramePeer final : public ElementPeer<backend::FramePeer> {
public:
    explicit FramePeer(TGroupBox& box)
        : ElementPeer(CreateChild("fieldset", "frame", box)),
          legend_(CreateElement("legend", "caption", &Element())) {
        TextIn(legend_);
        if (box.FrameKind() == TFrameKind::Choices) {
            ChoiceNames()[Handle()] = NewId("choices");
        }
    }
    ~FramePeer() override { ChoiceNames().erase(Handle()); }

    void SetCaption(const String& caption) override {
        if (caption == caption_) {
            return;
        }
        caption_ = caption;
        legend_.set("textContent", caption);
        const auto first = caption.find_first_not_of(' ');
        const String name = first == String::npos
                                ? String()
                                : caption.substr(first, caption.find_last_not_of(' ') - first + 1);
        Element().call<void>("setAttribute", val("aria-label"), name);
    }
    // Where the caption ends, from the frame's left edge.
    int CaptionExtent() const override {
        return kCaptionIndent + MeasureText(Font(), caption_.value_or(String())).Width;
    }
    // The caption line is one text line high; the frame's top line runs
    // through its middle, as the desktop draws a group box.
    void SetFont(const TFontData& font) override {
        ElementPeer::SetFont(font);
        const int height = MeasureText(font, "").Height;
        if (height == captionHeight_) {
            return;
        }
        captionHeight_ = height;
        val style = Element()["style"];
        style.call<void>("setProperty", val("--caption"), val(std::to_string(height) + "px"));
        style.call<void>("setProperty", val("--frame-top"), val(std::to_string(height / 2) + "px"));
    }
    int CaptionHeight() const override { return std::max(captionHeight_, 0); }

private:
    val legend_;
    std::optional<String> caption_;
    int captionHeight_ = -1;
};

// A button, made for its style:
// - a radio button or a check box is a label spanning the button's whole
//   place, so that a click anywhere in its row reaches the input it holds
//   (a radio input, or a checkbox one), with the caption in a span after
//   the mark;
// - a push button is a button element (of type button: it submits nothing)
//   holding its caption.
//
// The browser checks a radio input itself, and clears the others of its
// name, or turns a check box's check over, before the click that does it is
// reported: a click by the mouse, on the row or the mark, by Space, or by a
// screen reader's action. The control decides instead: the click is
// reported, and every button shows again what its control last said. The
// arrow keys are the control's too, which keeps the browser from moving a
// radio button's check with them.
class ButtonPeer final : public ElementPeer<backend::ButtonPeer> {
public:
    explicit ButtonPeer(TButtonControl& button)
        : ElementPeer(Push(button) ? CreateChild("button", "button", button)
                                   : CreateChild("label", "item", button)),
          input_(Element()) {
        if (Push(button)) {
            Element().set("type", "button");
        } else {
            Element().set("className", "item");
            bool adopted = false;
            input_ = CreateElement("input", "choice", &Element(), &adopted);
            const bool visitorCheck = adopted && input_["checked"].as<bool>();
            const bool radio = button.Style() == TButtonStyle::Radio;
            input_.set("type", radio ? "radio" : "checkbox");
            if (radio) {
                input_.set("name", ChoiceNameIn(button));
            }
            input_.set("tabIndex", -1);
            span_ = CreateElement("span", "text", &Element());
            // The caption has the button's font, narrowed or not.
            FontOn(span_);
            TextIn(span_);
            listeners_.Listen(input_, "change", [](const val&) {
                ShowChecks();
                return false;
            });
            Peers().push_back(this);
            // The page's window was there before the program: what the
            // visitor checked in it (a radio button picked, a check box
            // turned over) is taken once the program runs, as if just now.
            if (adopted) {
                AfterStart([&button, visitorCheck, radio] {
                    if (visitorCheck != button.Checked() && (visitorCheck || !radio)) {
                        button.Click();
                    }
                });
            }
        }
        listeners_.Listen(input_, "click", [&button](const val&) {
            button.Click();
            ShowChecks();
            return false; // a cancelled click would have the browser undo the check
        });
        ReportKeys(listeners_, input_, button);
    }
    ~ButtonPeer() override { std::erase(Peers(), this); }

    void SetCaption(const String& caption) override {
        if (caption != caption_) {
            caption_ = caption;
            (span_.isNull() ? Element() : span_).set("textContent", caption);
        }
    }
    void SetChecked(bool checked) override {
        checked_ = checked;
        if (!span_.isNull()) {
            input_.set("checked", checked);
        }
    }
    void SetTabStop(bool tabStop) override { input_.set("tabIndex", tabStop ? 0 : -1); }
    // A mark and a gap before the caption's widest line, or a push
    // button's edges round it.
    int Extent() const override {
        int widest = 0;
        for (std::size_t start = 0; start <= caption_.size();) {
            const std::size_t end = std::min(caption_.find('\n', start), caption_.size());
            widest =
                std::max(widest, MeasureText(Font(), caption_.substr(start, end - start)).Width);
            start = end + 1;
        }
        return Beside() + widest;
    }
    void SetFocus() override { Focus(input_); }
    bool Focused() const override { return HasFocus(input_); }

private:
    int Beside() const { return span_.isNull() ? 2 * kMarkGap : kMarkSize + kMarkGap; }
    static bool Push(const TButtonControl& button) { return button.Style() == TButtonStyle::Push; }
    // The buttons with a check to show.
    static std::vector<ButtonPeer*>& Peers() {
        static std::vector<ButtonPeer*> peers;
        return peers;
    }
    static void ShowChecks() {
        for (ButtonPeer* peer : Peers()) {
            peer->input_.set("checked", peer->checked_);
        }
    }

    // What takes the focus and the clicks: the input, or the push button.
    val input_;
    // The caption beside a mark; a push button has its caption in itself.
    val span_ = val::null();
    String caption_;
    bool checked_ = false;
};

class EditPeer final : public ElementPeer<backend::EditPeer> {
public:
    explicit EditPeer(TLabeledEdit& edit) : ElementPeer(CreateChild("input", "edit", edit)) {
        const std::string id = Element()["id"].as<std::string>();
        Element().set("type", "text");
        Element().set("autocomplete", "off");
        Element().set("spellcheck", false);
        // The caption label names the box for screen readers and focuses it
        // when clicked.
        ElementOf(edit.EditLabel().Peer().Handle()).set("htmlFor", id);
        ReportKeys(listeners_, Element(), edit);
    }

    void SetText(const String& text) override { Element().set("value", text); }
    void SetReadOnly(bool readOnly) override { Element().set("readOnly", readOnly); }
    void SetFocus() override { Focus(Element()); }
    bool Focused() const override { return HasFocus(Element()); }
};

class FormPeer final : public ElementPeer<backend::FormPeer> {
public:
    explicit FormPeer(TForm& form) : ElementPeer(CreateForm(form)) {
        Element().set("className", "form");
        Element().set("tabIndex", -1);
        // Said politely, after what the screen reader is saying, and never
        // shown: the window's controls show the same.
        status_ = CreateElement("p", "status", &Element());
        status_.set("className", "status");
        status_.call<void>("setAttribute", val("role"), val("status"));
        status_.call<void>("setAttribute", val("aria-live"), val("polite"));
        // A phone turned or a browser window narrowed: the room changed.
        // (Built for Node.js, the window has no browser window to watch.)
        const val window = val::global("window");
        if (window["addEventListener"].typeOf().as<std::string>() == "function") {
            listeners_.Listen(window, "resize", [&form](const val&) {
                form.WorkAreaChanged();
                return false;
            });
        }
    }

    // The page centres the window; only its size is the form's.
    void SetBounds(const TRect& bounds) override {
        val style = Element()["style"];
        style.set("width", std::to_string(bounds.Width) + "px");
        style.set("height", std::to_string(bounds.Height) + "px");
    }
    void SetCaption(const String& caption) override {
        Document().set("title", caption);
        Element().call<void>("setAttribute", val("aria-label"), caption);
    }
    void SetStyle(const TWindowFrame& frame, TColor color) override {
        Element()["classList"].call<void>("toggle", val("framed"), frame.Titled);
        Element()["style"].call<void>("setProperty", val("--face"), CssColor(color));
    }
    // Made in the window's tab order, the elements need no other.
    void SetTabOrder(const std::vector<backend::ControlPeer*>&) override {}
    bool TabCycleOpen() const override { return true; }
    // The room the page gives the window is the viewport's width, as the
    // style sheet's media queries count it. On a phone the style sheet has
    // laid the window out for one of a few widths and says which
    // (--window-room, in pixels at the default font size): no more than
    // that, so the program lays the window out exactly as the page already
    // shows it. A window built for Node.js has a viewport only when the
    // build gives it one, to write that layout.
    TRect WorkArea() const override {
        const val width = val::global("innerWidth");
        const val height = val::global("innerHeight");
        if (!width.isNumber()) {
            return {};
        }
        int room = width.as<int>();
        const double laidOut = RootStyleNumber("--window-room");
        const double fontSize = RootStyleNumber("font-size");
        if (laidOut > 0 && fontSize > 0) {
            room = std::min(room, static_cast<int>(std::lround(laidOut * fontSize / 16)));
        }
        return {0, 0, room, height.isNumber() ? height.as<int>() : 0};
    }
    // A scroll bar beside the page takes its width from the window's room.
    TMargins FrameMargins() const override {
        const val width = val::global("innerWidth");
        const val client = Document()["documentElement"]["clientWidth"];
        if (!width.isNumber() || !client.isNumber() || client.as<int>() <= 0) {
            return {};
        }
        return {0, 0, std::max(width.as<int>() - client.as<int>(), 0), 0};
    }
    void MoveTo(int, int) override {}
    void Show() override { Element().set("hidden", false); }
    void Close() override { Element().set("hidden", true); }
    // A page can be neither minimised nor maximised.
    TWindowState WindowState() const override { return wsNormal; }
    void SetWindowState(TWindowState) override {}
    // CSS pixels are the design's pixels; the browser scales them itself
    // for the screen. What is left is the visitor's default font size: the
    // window's text follows it as it follows a denser screen, 16 pixels
    // counting as 96 dots per inch.
    int Dpi() const override {
        const double size = RootStyleNumber("font-size");
        return size > 0 ? static_cast<int>(std::lround(Scaling::kDesignDpi * size / 16))
                        : Scaling::kDesignDpi;
    }
    int TextHeight(const TFontData& font) const override {
        const int height = MeasureText(font, "").Height;
        return height > 0 ? height : Scaling::kDesignTextHeight;
    }
    void SetFocus() override { Focus(Element()); }
    bool Focused() const override { return HasFocus(Element()); }
    void Announce(const String& text) override { status_.set("textContent", text); }

private:
    // A number the page's style gives its root element (a property, or a
    // custom property the style sheet sets), or 0 where it has none, as
    // in a window built for Node.js.
    static double RootStyleNumber(const char* property) {
        const val computedStyle = val::global("getComputedStyle");
        if (computedStyle.typeOf().as<std::string>() != "function") {
            return 0;
        }
        const double value =
            val::global("parseFloat")(computedStyle(Document()["documentElement"])
                                          .call<val>("getPropertyValue", val(property)))
                .as<double>();
        return std::isfinite(value) ? value : 0;
    }

    // A window the page already shows stays shown while the program takes
    // it over; a new one waits, hidden, until the program shows it.
    static val CreateForm(const TForm& form) {
        bool adopted = false;
        val element = CreateChild("section", "Form", form, &adopted);
        if (!adopted) {
            element.set("hidden", true);
        }
        return element;
    }

    val status_ = val::null();
};

} // namespace

} // namespace platform::web

namespace platform::backend {

std::unique_ptr<FormPeer> CreatePeer(TForm& form) {
    return std::make_unique<web::FormPeer>(form);
}

// The caption of a labelled edit is a real label element, tied to the box.
std::unique_ptr<LabelPeer> CreatePeer(TLabel& label) {
    const bool editCaption = dynamic_cast<TLabeledEdit*>(label.Owner()) != nullptr;
    return editCaption ? std::make_unique<web::LabelPeer>(label, "label", "label")
                       : std::make_unique<web::LabelPeer>(label, "a", "link");
}

std::unique_ptr<FramePeer> CreatePeer(TGroupBox& box) {
    return std::make_unique<web::FramePeer>(box);
}

std::unique_ptr<ButtonPeer> CreatePeer(TButtonControl& button) {
    return std::make_unique<web::ButtonPeer>(button);
}

std::unique_ptr<EditPeer> CreatePeer(TLabeledEdit& edit) {
    return std::make_unique<web::EditPeer>(edit);
}

} // namespace platform::backend
