// The application in a browser page, and opening an address from it.
//
// The page's loop is the browser's own: Run returns at once, and the window
// stays for as long as the page does. Run first tells the page that the
// window is built and shown, through an import of its own, where the
// page's loader may let the browser in before the rest of the start.
// Initialize adds the style sheet that makes the controls' elements look
// and sit like the desktop's controls; the page around the window (its
// centring, its frame's surroundings, the font file) is the page's
// business.

#include "Peer.h"
#include "WebDom.h"

#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>

#include <string>
#include <string_view>

// Called once, when the window has been built and shown and before the
// program goes on to what waited for its start: a page's loader that runs
// the start in slices may hand the rest to a later task here (web/start.js
// wraps this import). On its own it does nothing.
EM_JS(void, web_window_shown, (), {});

namespace platform::web {

namespace {

// Every element of a form is placed absolutely from the stored layout. The
// frames are etched lines with their caption on the top line, the radio
// items, the check boxes (rows as a radio item's, a square mark) and the
// edit box have the classic sunken look, and the keyboard
// focus is the dotted rectangle, shown only to keyboard users. Text is not
// kerned, as the desktop draws it, and keeps its spaces. A link is plain
// text until the window's font says otherwise. A disabled control (the
// page's window while no program runs it) is greyed as the desktop greys
// it. Under forced colours (a high-contrast theme) the radio marks are the
// browser's own, drawn in the theme's colours, since the theme takes away
// the gradients that draw the classic marks.
std::string StyleSheet() {
    return R"css(
.form{position:relative;box-sizing:content-box;overflow:hidden;background:var(--face);
cursor:default;user-select:none;font-kerning:none;white-space:pre;line-height:normal}
.form.framed{border:1px solid;border-color:#FFF #696969 #696969 #FFF;
box-shadow:0 0 0 1px #F0F0F0,1px 1px 0 1px #000}
.form *{position:absolute;box-sizing:border-box;margin:0;padding:0;min-inline-size:0}
.form fieldset{border:0}
.form fieldset::before{content:"";position:absolute;inset:var(--frame-top) 1px 1px 0;
border:1px solid #A0A0A0;box-shadow:1px 1px #FFF,inset 1px 1px #FFF}
.form legend{left:)css" +
           std::to_string(kCaptionIndent) +
           R"css(px;top:0;height:var(--caption);background:var(--face)}
.form .item{display:flex;align-items:center}
.form .item *{position:static}
.form .item input{appearance:none;flex:none;width:)css" +
           std::to_string(kMarkSize) + "px;height:" + std::to_string(kMarkSize) +
           "px;margin-right:" + std::to_string(kMarkGap) + R"css(px;
border:1px solid;border-color:#A0A0A0 #FFF #FFF #A0A0A0;border-radius:50%;--in:#FFF;--ink:#000;
--dot:var(--in);background:radial-gradient(circle,var(--dot) 2px,var(--in) 2.5px 4.5px,#0000 5px),
linear-gradient(135deg,#696969 50%,#E3E3E3 50%)}
.form .item input:checked{--dot:var(--ink)}
.form .item input:disabled{--in:#F0F0F0;--ink:#A0A0A0}
.form .item input[type=checkbox]{border-radius:0;box-shadow:inset 1px 1px #696969,
inset -1px -1px #E3E3E3;background:var(--tick,none) var(--in)}
.form .item input[type=checkbox]:checked{--tick:linear-gradient(to top right,#0000 35%,var(--ink) 0 65%,
#0000 0) 2px 4px/3px 4px no-repeat,linear-gradient(to bottom right,#0000 35%,var(--ink) 0 65%,#0000 0)
4px 2px/5px 6px no-repeat}
.form input:focus-visible{outline:none}
.form .item input:focus-visible+span,.form a:focus-visible{outline:1px dotted #000}
.form a{color:inherit;text-decoration:none}
.form input[type=text]{border:1px solid;border-color:#A0A0A0 #FFF #FFF #A0A0A0;
box-shadow:inset 1px 1px #696969,inset -1px -1px #E3E3E3;padding:0 3px;background:#FFF;
color:#000;cursor:text;user-select:text}
.form .item input:disabled+span{color:#6D6D6D!important}
.form input[type=text]:disabled{background:#F0F0F0;color:#6D6D6D!important}
.form .status{width:1px;height:1px;overflow:hidden;clip-path:inset(50%)}
@media (forced-colors:active){.form .item input{appearance:auto;border:0;background:none;
box-shadow:none}}
)css";
}

class ApplicationPeer final : public backend::ApplicationPeer {
public:
    // A page that links the sheet (written at build time, so that the page
    // needs no style of its own making) already has it.
    void Initialize() override {
        if (!Document().call<val>("getElementById", val(kStyleSheetId)).isNull()) {
            return;
        }
        val style = Document().call<val>("createElement", val("style"));
        style.set("id", kStyleSheetId);
        style.set("textContent", StyleSheet());
        Document()["head"].call<void>("append", style);
    }
    // The browser runs the page; the window is there until the page goes.
    void Run(std::function<void(backend::LoopEnd)>) override {
        web_window_shown();
        AllowFocus();
        RunAfterStart();
    }
    void ProcessMessages() override {}
};

} // namespace

} // namespace platform::web

namespace platform::backend {

std::unique_ptr<ApplicationPeer> CreateApplicationPeer() {
    return std::make_unique<web::ApplicationPeer>();
}

// A web address opens in a new tab of the browser, without giving the new
// page a handle on this one. It happens inside the visitor's own click or
// key press, which is what lets it past the pop-up blocker. Only web
// addresses are opened, never script or data URLs.
std::intptr_t DesktopOpen(const ShellRequest& request) {
    constexpr std::intptr_t kOpened = 33;
    constexpr std::intptr_t kNoAssociation = 31; // SE_ERR_NOASSOC
    const std::string_view file = request.File;
    if (!file.starts_with("http://") && !file.starts_with("https://")) {
        return kNoAssociation;
    }
    web::val::global("window").call<void>("open", request.File, web::val("_blank"),
                                          web::val("noopener"));
    return kOpened;
}

} // namespace platform::backend
