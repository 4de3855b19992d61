#pragma once

// The few things the browser backend does with the page's document: making
// elements, placing them, giving them a font, listening to their events and
// measuring text. Everything goes through emscripten::val, except the one
// bridge that lets a DOM event call back into C++ (WebDom.cpp).

#include "Controls.h"
#include "Graphics.h"

#include <emscripten/val.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform::web {

using emscripten::val;

val Document();

// The element of that tag the program makes next, with an id from `kind`
// and the count of that kind made so far ("item7"). The page may already
// hold it, written at build time by this same code (the page's window
// before any script runs): then that element is taken over as it stands,
// with whatever the visitor has done to it, and `adopted` says so.
// Otherwise a new element is appended to `parent`, when one is given.
val CreateElement(const char* tag, const char* kind, const val* parent = nullptr,
                  bool* adopted = nullptr);

// A fresh id for an element that another one refers to (a label's `for`,
// the `name` of a set of radio items): the kind and its count.
std::string NewId(const char* kind);

// What waits for the program to run: work a peer could not do while the
// window was still being built (the choices a visitor made in the page's
// window before the program took it over).
void AfterStart(std::function<void()> work);
void RunAfterStart();

// Places an absolutely positioned element, in CSS pixels.
void SetBox(const val& element, const TRect& bounds);

// The CSS colour of a colour value; the system colours as the desktop's
// classic scheme has them.
std::string CssColor(TColor color);

// Font, colour and text decoration of an element. A font's stretch is
// left to ApplyStretch, on the element that holds the text alone.
void ApplyFont(const val& element, const TFontData& font);
// Narrows (or widens) what the element draws to that share of its width,
// from its left edge. The page's font has no narrower faces for
// `font-stretch` to choose, and browsers make none up. The browser lays a
// narrowed text out in its full width, which may reach past the room the
// program narrowed it into: its lines are then the program's alone (at its
// line breaks), never broken again where the full width would reach the
// end of the room (at a space, or after a hyphen).
void ApplyStretch(const val& element, int stretch);

// The style element the program adds to the page, unless the page links
// the same sheet, written at build time.
constexpr const char* kStyleSheetId = "platform-style";

// Where the style sheet puts a frame's caption and a radio item's text:
// the caption this far in from the frame's left edge, the text after the
// item's mark and a gap.
constexpr int kCaptionIndent = 8;
constexpr int kMarkSize = 13;
constexpr int kMarkGap = 4;

// The width of `text` and the height of a line in that font, in CSS pixels,
// rounded up and to the nearest pixel as the desktop's text extents are.
// The width is the stretched one.
TSize MeasureText(const TFontData& font, const String& text);

// The keys the controls act on, Tab among them (see WebPeers.cpp); false
// for every other key, and for any key held with Ctrl, Alt or Meta.
bool KeyOf(const val& keyboardEvent, TKey& key);

// Listeners an element's peer holds for as long as the element lives. A
// listener returns true when it acted on the event, which then does not
// take its default action.
class Listeners {
public:
    using Handler = std::function<bool(const val& event)>;

    Listeners() = default;
    Listeners(const Listeners&) = delete;
    Listeners& operator=(const Listeners&) = delete;
    ~Listeners();

    void Listen(const val& element, const char* type, Handler handler);

private:
    std::vector<val> elements_;
    std::vector<std::unique_ptr<Handler>> handlers_;
};

// While the program builds its window the page keeps the visitor's focus
// where the browser put it; from then on focus requests move it.
bool FocusAllowed();
void AllowFocus();

} // namespace platform::web
