#pragma once

// Top-level windows and the application object that runs them.

#include "Controls.h"
#include "FormTypes.h"
#include "Layout.h"
#include "Program.h"
#include "Scaling.h"

#include <functional>
#include <memory>

namespace platform {

namespace backend {
class FormPeer;
class ApplicationPeer;
} // namespace backend

class TForm : public TWinControl, public TControlHost {
public:
    ~TForm() override;

    int ClientWidth() const { return Width(); }
    int ClientHeight() const { return Height(); }
    TBorderStyle BorderStyle() const { return borderStyle_; }
    TBorderIcons BorderIcons() const { return borderIcons_; }
    TPosition Position() const { return position_; }
    TColor Color() const { return color_; }

    TNotifyEvent OnCreate;

    void Show();
    void Close();
    TWindowState WindowState() const;
    void SetWindowState(TWindowState state);

    // Called once the form and every control of it exist.
    void DoCreate();
    // Shown at least once, and not closed since.
    bool Showing() const override { return showing_; }
    bool LayoutLoading() const override { return Loading(); }

    // Says a status to screen readers without moving the focus. While an
    // event handler runs, only the last status it leaves is said, once, when
    // the outermost handler returns: a handler that sets a text twice (a
    // price, then the word for not offered) is heard once, with the end
    // result.
    void Announce(const String& text) override;
    void EventBegins() override;
    void EventEnds() override;

    // The focusable controls in keyboard order: the windowed ones by their
    // tab order, a container's children after it, links in label order.
    std::vector<TControl*> TabStops() const;
    // Moves the focus from `from` (a tab stop, or a part of one) to the next
    // (or previous) tab stop. At the ends of the order it goes round in a
    // window whose tab cycle is closed; in one whose cycle is open it stays,
    // and the focus is left to whatever surrounds the window. True when the
    // focus was moved.
    bool SelectNext(const TControl* from, bool forward) override;
    // Whether Tab leaves the window at either end of its order (see
    // SelectNext), as the backend says of its window.
    bool TabCycleOpen() const;
    // The control that has the keyboard focus, or none.
    TControl* ActiveControl() const;

    // The density rule in force for this window's screen.
    const Scaling& Scale() const override { return scaling_; }
    // Reported by the backend when the window moved to a screen of another
    // density (or the screen's density changed).
    void DensityChanged();
    // Reported by a backend whose window manager frames the window only
    // after it is shown: the frame is known now.
    void FrameKnown();
    // Reported by the backend as the window loses the user's attention
    // (another window comes to the front, the window is minimized) and
    // gets it back. The focus comes back to the control that had it, as in
    // a dialog; Activated says whether there was one to give it to.
    void Deactivated();
    bool Activated();

    // A screen that gives the window less room across than this, in device
    // independent pixels, is a phone's (or a window narrowed to one), and
    // the window takes its touch layout where it has one.
    static constexpr int kTouchWidth = 480;
    // Whether the window has its touch layout's places now.
    bool TouchLayoutInForce() const { return touchInForce_; }
    // Reported by the backend when the room its screen gives the window
    // changed (a phone turned, a browser window narrowed, a panel added):
    // the window takes the layout that room calls for, at once, keeping its
    // choices, texts and focus, and a window that fills the room's width
    // follows it.
    void WorkAreaChanged();

    // The height of a line in that font, in the layout's pixels.
    int LineHeight(const TFontData& font) const override;

    void Realign() override;

protected:
    explicit TForm(TComponent* Owner);

    // Builds the controls from the stored layout, binds the published fields
    // and handlers by name, and applies the form's own settings. A touch
    // layout, the places of the same window laid out for fingers, moves
    // them there when the screen gives the window less room than
    // kTouchWidth.
    void LoadLayout(const layout::Form& stored, const layout::Published& published,
                    const layout::Places* touch = nullptr);

    void CaptionChanged() override;
    void BoundsChanged() override;
    void FontChanged() override;

private:
    backend::FormPeer& FormPeer() const;
    void UpdateTabOrder();
    void Centre();
    void SayAnnouncement();
    // Whether the room the screen gives the window calls for the touch
    // layout (and the window has one).
    bool TouchWanted() const;
    // Gives the form and every control the place, size and font the
    // designed layout stores, or, given the touch layout, those it states
    // over the designed ones.
    void ApplyPlaces(const layout::Places* touch);
    // The work area's width less the frame, in the layout's pixels; 0 where
    // the window has no work area of its own.
    int RoomWidth() const;

    Scaling scaling_;
    bool shown_ = false;
    bool showing_ = false;
    bool frameKnown_ = false;
    TControl* focusWhenDeactivated_ = nullptr;
    int eventDepth_ = 0;
    String pendingAnnouncement_;
    TBorderStyle borderStyle_ = bsSizeable;
    TBorderIcons borderIcons_{biSystemMenu, biMinimize, biMaximize};
    TPosition position_ = poDesigned;
    TColor color_ = clBtnFace;
    TAlign align_ = alNone;
    bool autoSize_ = false;
    const layout::Form* designed_ = nullptr;
    const layout::Places* touch_ = nullptr;
    bool touchInForce_ = false;
};

class TApplication : public TComponent {
public:
    TApplication();
    ~TApplication() override;

    // Connects to the desktop, for the program these facts describe. Without
    // a desktop it says so on standard error and ends the program with
    // status 1.
    void Initialize(const ProgramFacts& facts);

    // Creates a form owned by the application; the first becomes the main form.
    template <typename T> void CreateForm(T*& reference) {
        reference = new T(this);
        FormCreated(reference);
    }

    // Shows the main form and runs the message loop. When the backend reports
    // that the loop has ended (at once for a blocking loop; later, or never,
    // for a browser's), frees the forms and disconnects from the desktop.
    void Run();
    // Handles what is waiting in the message queue, then returns.
    void ProcessMessages();

    TForm* MainForm() const { return mainForm_; }

private:
    friend class TForm;
    void FormCreated(TForm* form);
    // Frees the forms and disconnects from the desktop.
    void Shutdown();

    TForm* mainForm_ = nullptr;
    bool running_ = false;
    std::unique_ptr<backend::ApplicationPeer> peer_;
};

extern TApplication* Application;

} // namespace platform
