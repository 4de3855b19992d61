#include "Forms.h"

#include "Peer.h"

#include <algorithm>
#include <cstdlib>

namespace platform {

namespace {

TControl* CreateControl(const layout::Control& stored, TForm& form, TWinControl* parent) {
    switch (stored.Kind) {
    case layout::ControlKind::RadioGroup:
        return new TRadioGroup(&form, parent);
    case layout::ControlKind::LabeledEdit:
        return new TLabeledEdit(&form, parent);
    case layout::ControlKind::GroupBox:
        return new TGroupBox(&form, parent);
    case layout::ControlKind::Label:
        return new TLabel(&form, parent);
    }
    return nullptr;
}

TNotifyEvent Bind(TForm& form, const layout::Published& published, std::string_view handler) {
    const layout::PublishedMethod* method = layout::FindMethod(published, handler);
    if (method == nullptr) {
        return {}; // the layout tests catch this before it ever ships
    }
    auto invoke = method->Invoke;
    return [&form, invoke](TObject* sender) { invoke(form, sender); };
}

void ApplySettings(TControl& control, const layout::Control& stored) {
    control.SetCaption(String(stored.Caption));
    if (stored.Cursor != crDefault) {
        control.SetCursor(stored.Cursor);
    }
    if (auto* group = dynamic_cast<TRadioGroup*>(&control)) {
        group->SetItems({stored.Items.begin(), stored.Items.end()});
        group->SetItemIndex(stored.ItemIndex);
    }
    if (auto* edit = dynamic_cast<TLabeledEdit*>(&control)) {
        TLabel& label = edit->EditLabel();
        label.SetName(String(stored.Name) + ".EditLabel");
        label.SetCaption(String(stored.EditLabelCaption));
        label.SetBounds({0, 0, stored.EditLabelWidth, stored.EditLabelHeight});
        edit->SetLabelSpacing(stored.LabelSpacing);
        edit->SetReadOnly(stored.ReadOnly);
    }
    if (auto* windowed = dynamic_cast<TWinControl*>(&control)) {
        windowed->SetTabOrder(stored.TabOrder);
    }
    control.SetBounds(stored.Bounds);
}

} // namespace

TForm::TForm(TComponent* Owner) : TWinControl(Owner, nullptr, false) {
    AttachPeer(backend::CreateFormPeer(*this));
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

void TForm::LoadLayout(const layout::Form& stored, const layout::Published& published) {
    SetLoading(true);
    SetName(String(stored.Name));
    Font().Assign(stored.Font);
    borderStyle_ = stored.BorderStyle;
    borderIcons_ = stored.BorderIcons;
    position_ = stored.Position;
    color_ = stored.Color;
    FormPeer().SetStyle(borderStyle_, borderIcons_, color_);
    SetCaption(String(stored.Caption));
    SetBounds({0, 0, stored.ClientWidth, stored.ClientHeight});

    std::vector<TWinControl*> tabOrder;
    for (const layout::Control& c : stored.Controls) {
        auto* parent = stored.Name == c.Parent || c.Parent.empty()
                           ? this
                           : dynamic_cast<TWinControl*>(FindComponent(c.Parent));
        TControl* control = CreateControl(c, *this, parent != nullptr ? parent : this);
        control->SetName(String(c.Name));
        ApplySettings(*control, c);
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
        if (auto* windowed = dynamic_cast<TWinControl*>(control);
            windowed != nullptr && windowed->TabStop()) {
            tabOrder.push_back(windowed);
        }
    }
    std::stable_sort(tabOrder.begin(), tabOrder.end(),
                     [](TWinControl* a, TWinControl* b) { return a->TabOrder() < b->TabOrder(); });
    FormPeer().SetTabOrder(tabOrder);
    if (!stored.OnCreate.empty()) {
        OnCreate = Bind(*this, published, stored.OnCreate);
    }
    SetLoading(false);
}

void TForm::DoCreate() {
    if (OnCreate) {
        OnCreate(this);
    }
}

void TForm::Show() {
    FormPeer().Show(position_);
}

void TForm::Close() {
    FormPeer().Close();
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

void TApplication::Initialize() {
    if (!peer_) {
        return;
    }
    peer_->Initialize();
    // The application object is a static made before the toolkit's globals
    // and so destroyed after them, too late to free windows. Run frees them
    // when the message loop ends; a program that never runs the loop frees
    // them here at exit, before the globals made so far go.
    static const bool shutdownAtExit = std::atexit([] { Application->Shutdown(); }) == 0;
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
    peer_->Run();
    Shutdown();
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
