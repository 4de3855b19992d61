#include "Forms.h"

#include "Peer.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace platform {

namespace {

// The control of the class the stored kind names (layout::StoredKinds).
template <typename... Classes>
TControl* Make(layout::Kinds<Classes...>, layout::ControlKind kind, TForm& form,
               TWinControl* parent) {
    TControl* made = nullptr;
    ((made = made == nullptr && layout::KindOf<Classes>::value == kind
                 ? static_cast<TControl*>(new Classes(&form, parent))
                 : made),
     ...);
    return made;
}

TControl* CreateControl(layout::ControlKind kind, TForm& form, TWinControl* parent) {
    return Make(layout::StoredKinds{}, kind, form, parent);
}

TNotifyEvent Bind(TForm& form, const layout::Published& published, std::string_view handler) {
    const layout::PublishedMethod* method = layout::FindMethod(published, handler);
    if (method == nullptr) {
        return {}; // the layout tests catch this before it ever ships
    }
    auto invoke = method->Invoke;
    return [&form, invoke](TObject* sender) { invoke(form, sender); };
}

void CollectTabStops(const TWinControl& container, std::vector<TControl*>& stops) {
    std::vector<TWinControl*> windowed;
    for (TControl* c : container.Controls()) {
        if (auto* w = dynamic_cast<TWinControl*>(c)) {
            windowed.push_back(w);
        }
    }
    std::stable_sort(windowed.begin(), windowed.end(),
                     [](TWinControl* a, TWinControl* b) { return a->TabOrder() < b->TabOrder(); });
    for (TWinControl* w : windowed) {
        if (w->CanFocus()) {
            stops.push_back(w); // and it stands for its children
        } else {
            CollectTabStops(*w, stops);
        }
    }
    // Links have no tab order of their own: they follow in creation order.
    for (TControl* c : container.Controls()) {
        if (dynamic_cast<TWinControl*>(c) == nullptr && c->CanFocus()) {
            stops.push_back(c);
        }
    }
}

void NotifyLoaded(const TWinControl& container) {
    for (TControl* c : container.Controls()) {
        c->Loaded();
        if (auto* w = dynamic_cast<TWinControl*>(c)) {
            NotifyLoaded(*w);
        }
    }
}

} // namespace

void* backend::ParentHandle(const TControl& control) {
    return control.Parent() != nullptr ? control.Parent()->Peer().Handle() : nullptr;
}

TForm::TForm(TComponent* Owner) : TWinControl(Owner, nullptr, false) {
    SetHost(this);
    AttachPeer(backend::CreatePeer(*this));
}

TForm::~TForm() {
    if (Application->mainForm_ == this) {
        Application->mainForm_ = nullptr;
    }
    // Controls go first, while the window they sit in still exists.
    DestroyComponents();
}

backend::FormPeer& TForm::FormPeer() const {
    return static_cast<backend::FormPeer&>(Peer());
}

void TForm::CaptionChanged() {
    FormPeer().SetCaption(Caption());
}

void TForm::BoundsChanged() {
    const TRect& b = BoundsRect();
    FormPeer().SetBounds({b.Left, b.Top, scaling_.Size(b.Width), scaling_.Size(b.Height)});
    AlignControls();
}

// The form's font decides the scaling of everything in it.
void TForm::FontChanged() {
    DensityChanged();
}

void TForm::DensityChanged() {
    Scaling scaling;
    scaling.Dpi = FormPeer().Dpi();
    scaling.TextHeight = FormPeer().TextHeight(scaling.Font(Font().Data()));
    const bool changed = scaling != scaling_;
    scaling_ = scaling;
    FormPeer().SetFont(scaling_.Font(Font().Data()));
    if (changed) {
        BoundsChanged();
        for (TControl* child : Controls()) {
            child->Rescaled();
        }
        // The room, counted in the layout's pixels, is another now.
        if (designed_ != nullptr && !Loading()) {
            WorkAreaChanged();
        }
    }
}

int TForm::LineHeight(const TFontData& font) const {
    return MulDiv(FormPeer().TextHeight(scaling_.Font(font)), Scaling::kDesignTextHeight,
                  scaling_.TextHeight);
}

int TForm::RoomWidth() const {
    const TRect area = FormPeer().WorkArea();
    if (area.Width <= 0) {
        return 0;
    }
    const TMargins frame = FormPeer().FrameMargins();
    return MulDiv(area.Width - frame.Left - frame.Right, Scaling::kDesignTextHeight,
                  scaling_.TextHeight);
}

bool TForm::TouchWanted() const {
    if (touch_ == nullptr) {
        return false;
    }
    const TRect area = FormPeer().WorkArea();
    const int dpi = FormPeer().Dpi();
    return area.Width > 0 && dpi > 0 && MulDiv(area.Width, Scaling::kDesignDpi, dpi) < kTouchWidth;
}

// In the designed layout's order, whatever order the touch layout names
// them in: a container takes its place before its children take theirs in
// it.
void TForm::ApplyPlaces(const layout::Places* touch) {
    const layout::Form& designed = *designed_;
    touchInForce_ = touch != nullptr;
    SetLoading(true);
    align_ = touch != nullptr ? touch->Align : designed.Align;
    autoSize_ = touch != nullptr ? touch->AutoSize : designed.AutoSize;
    SetStoredBounds({0, 0, touch != nullptr ? touch->ClientWidth : designed.ClientWidth,
                     touch != nullptr ? touch->ClientHeight : designed.ClientHeight});
    for (const layout::Control& c : designed.Controls) {
        const layout::Place* place = touch != nullptr ? layout::FindPlace(*touch, c.Name) : nullptr;
        if (auto* control = dynamic_cast<TControl*>(FindComponent(c.Name))) {
            control->LoadPlace(place != nullptr ? layout::Placed(c, *place) : c);
        }
    }
    SetLoading(false);
    Realign();
}

// A form aligned to the top takes the room's width first, then its controls
// their places in it, then, sized to them, its height.
void TForm::Realign() {
    if (align_ == alTop) {
        if (const int width = RoomWidth(); width > 0 && width != Width()) {
            SetBounds({Left(), Top(), width, Height()});
        }
    }
    TWinControl::Realign();
    if (autoSize_ && StackedHeight() > 0 && StackedHeight() != Height()) {
        SetBounds({Left(), Top(), Width(), StackedHeight()});
    }
}

void TForm::WorkAreaChanged() {
    if (designed_ == nullptr) {
        return;
    }
    if (const bool touch = TouchWanted(); touch != touchInForce_) {
        ApplyPlaces(touch ? touch_ : nullptr);
    } else if (align_ == alTop) {
        Realign();
    } else {
        return;
    }
    if (shown_) {
        Centre();
    }
}

void TForm::LoadLayout(const layout::Form& stored, const layout::Published& published,
                       const layout::Places* touch) {
    SetLoading(true);
    SetName(String(stored.Name));
    borderStyle_ = stored.BorderStyle;
    borderIcons_ = stored.BorderIcons;
    position_ = stored.Position;
    color_ = stored.Color;
    FormPeer().SetStyle(FrameOf(borderStyle_, borderIcons_), color_);
    Font().Assign(stored.Font);
    SetCaption(String(stored.Caption));
    align_ = stored.Align;
    autoSize_ = stored.AutoSize;
    SetStoredBounds({0, 0, stored.ClientWidth, stored.ClientHeight});

    for (const layout::Control& c : stored.Controls) {
        auto* parent = stored.Name == c.Parent || c.Parent.empty()
                           ? this
                           : dynamic_cast<TWinControl*>(FindComponent(c.Parent));
        TControl* control = CreateControl(c.Kind, *this, parent != nullptr ? parent : this);
        control->SetName(String(c.Name));
        control->LoadSettings(c);
        if (!c.OnClick.empty()) {
            control->OnClick = Bind(*this, published, c.OnClick);
        }
        if (!c.OnMouseEnter.empty()) {
            control->OnMouseEnter = Bind(*this, published, c.OnMouseEnter);
        }
        if (!c.OnMouseLeave.empty()) {
            control->OnMouseLeave = Bind(*this, published, c.OnMouseLeave);
        }
        if (const layout::PublishedField* field = layout::FindField(published, c.Name);
            field != nullptr && field->Kind == c.Kind) {
            field->Bind(*this, control);
        }
    }
    if (!stored.OnCreate.empty()) {
        OnCreate = Bind(*this, published, stored.OnCreate);
    }
    NotifyLoaded(*this);
    UpdateTabOrder();
    SetLoading(false);
    designed_ = &stored;
    touch_ = touch;
    touchInForce_ = false;
    if (TouchWanted()) {
        ApplyPlaces(touch_);
    } else {
        Realign();
    }
}

std::vector<TControl*> TForm::TabStops() const {
    std::vector<TControl*> stops;
    CollectTabStops(*this, stops);
    return stops;
}

void TForm::UpdateTabOrder() {
    std::vector<backend::ControlPeer*> order;
    for (TControl* c : TabStops()) {
        order.push_back(&c->Peer());
    }
    FormPeer().SetTabOrder(order);
}

TControl* TForm::ActiveControl() const {
    for (TControl* c : TabStops()) {
        if (c->Focused()) {
            return c;
        }
    }
    return nullptr;
}

bool TForm::SelectNext(const TControl* from, bool forward) {
    const std::vector<TControl*> stops = TabStops();
    if (stops.empty()) {
        return false;
    }
    const auto count = static_cast<std::ptrdiff_t>(stops.size());
    auto at = std::find(stops.begin(), stops.end(), from);
    // From a part of a tab stop (a radio group's item), as from the stop.
    for (const TControl* c = from; at == stops.end() && c != nullptr; c = c->Parent()) {
        at = std::find(stops.begin(), stops.end(), c);
    }
    std::ptrdiff_t next = 0;
    if (at == stops.end()) {
        next = forward ? 0 : count - 1;
    } else {
        next = (at - stops.begin()) + (forward ? 1 : -1);
        if (next < 0 || next >= count) {
            if (TabCycleOpen()) {
                return false;
            }
            next = (next + count) % count;
        }
    }
    stops[static_cast<std::size_t>(next)]->SetFocus();
    return true;
}

bool TForm::TabCycleOpen() const {
    return FormPeer().TabCycleOpen();
}

void TForm::DoCreate() {
    if (OnCreate) {
        OnCreate(this);
    }
}

// A centred window is centred with its frame in the work area of the screen
// it is on, whatever the position asks: its middle on the middle of the
// screen the user works on, clear of panels and docks. (One screen or many,
// centring on the whole desktop would put it across two.)
void TForm::Centre() {
    const TRect area = FormPeer().WorkArea();
    if (area.Width <= 0 || area.Height <= 0) {
        return;
    }
    const TMargins frame = FormPeer().FrameMargins();
    // A window aligned to the top fills the room's width, at its top.
    if (align_ == alTop) {
        Realign();
        FormPeer().MoveTo(area.Left + frame.Left, area.Top + frame.Top);
        return;
    }
    if (position_ == poDesigned) {
        return;
    }
    const TRect client = Scale().Rect(BoundsRect());
    const int outerWidth = frame.Left + client.Width + frame.Right;
    const int outerHeight = frame.Top + client.Height + frame.Bottom;
    FormPeer().MoveTo(area.Left + (area.Width - outerWidth) / 2 + frame.Left,
                      area.Top + (area.Height - outerHeight) / 2 + frame.Top);
}

// A frame that comes only after the window is shown moves its middle: the
// window is centred once more, that first time; never later, when it may be
// the user who moved it.
void TForm::FrameKnown() {
    if (!frameKnown_) {
        frameKnown_ = true;
        Centre();
    }
}

// Said more than once as the attention goes (a minimize, then the window's
// own deactivation), the control that last had the focus is the one kept.
void TForm::Deactivated() {
    if (TControl* control = ActiveControl()) {
        focusWhenDeactivated_ = control;
    }
}

bool TForm::Activated() {
    TControl* control = std::exchange(focusWhenDeactivated_, nullptr);
    if (control == nullptr || !control->CanFocus()) {
        return false;
    }
    control->SetFocus();
    return true;
}

// Centred where the layout asks, the first time only; the first tab stop
// then takes the focus, as in a dialog.
void TForm::Show() {
    if (!shown_) {
        Centre();
    }
    FormPeer().Show();
    showing_ = true;
    if (!shown_) {
        shown_ = true;
        if (const std::vector<TControl*> stops = TabStops(); !stops.empty()) {
            stops.front()->SetFocus();
        }
    }
}

void TForm::Close() {
    showing_ = false;
    FormPeer().Close();
}

void TForm::Announce(const String& text) {
    pendingAnnouncement_ = text;
    SayAnnouncement();
}

// Outside any event handler, what waits to be said is said now.
void TForm::SayAnnouncement() {
    if (eventDepth_ == 0 && !pendingAnnouncement_.empty()) {
        FormPeer().Announce(std::exchange(pendingAnnouncement_, String()));
    }
}

void TForm::EventBegins() {
    ++eventDepth_;
}

void TForm::EventEnds() {
    --eventDepth_;
    SayAnnouncement();
}

TWindowState TForm::WindowState() const {
    return FormPeer().WindowState();
}

void TForm::SetWindowState(TWindowState state) {
    FormPeer().SetWindowState(state);
}

TApplication::TApplication() : TComponent(nullptr), peer_(backend::CreateApplicationPeer()) {}

TApplication::~TApplication() {
    Shutdown();
}

void TApplication::Shutdown() {
    DestroyComponents();
    peer_.reset();
}

namespace {
const ProgramFacts* programFacts = nullptr;
}

const ProgramFacts& Program() {
    static const ProgramFacts none;
    return programFacts != nullptr ? *programFacts : none;
}

void TApplication::Initialize(const ProgramFacts& facts) {
    programFacts = &facts;
    if (!peer_) {
        return;
    }
    peer_->Initialize();
    // The application object is a static made before the toolkit's globals
    // and so destroyed after them, too late to free windows. The end of the
    // message loop frees them; a program that never runs the loop frees them
    // here at exit, before the globals made so far go. An exit while the
    // loop runs is the toolkit's own, which its backend reports (Run).
    static const bool shutdownAtExit = std::atexit([] {
                                           if (!Application->running_) {
                                               Application->Shutdown();
                                           }
                                       }) == 0;
    (void)shutdownAtExit;
}

void TApplication::FormCreated(TForm* form) {
    if (mainForm_ == nullptr) {
        mainForm_ = form;
    }
    form->DoCreate();
}

void TApplication::Run() {
    if (!peer_) {
        return;
    }
    if (mainForm_ != nullptr) {
        mainForm_->Show();
    }
    running_ = true;
    peer_->Run([this](backend::LoopEnd end) {
        running_ = false;
        // A toolkit that ends the process from inside its loop leaves its
        // windows, and itself, in no state to be freed, nor to be destroyed
        // by the exit handlers still to come: the process ends here, at once,
        // with the failure status.
        if (end == backend::LoopEnd::Abandoned) {
            std::fflush(nullptr);
            std::_Exit(EXIT_FAILURE);
        }
        if (end == backend::LoopEnd::ClosedLeavingWindows) {
            std::fflush(nullptr);
            std::_Exit(EXIT_SUCCESS);
        }
        Shutdown();
    });
}

void TApplication::ProcessMessages() {
    if (peer_) {
        peer_->ProcessMessages();
    }
}

namespace {
TApplication applicationInstance;
}

TApplication* Application = &applicationInstance;

} // namespace platform
