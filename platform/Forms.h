#pragma once

// Top-level windows and the application object that runs them.

#include "Controls.h"
#include "FormTypes.h"
#include "Layout.h"

#include <memory>

namespace platform {

namespace backend {
class FormPeer;
class ApplicationPeer;
} // namespace backend

class TForm : public TWinControl {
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

protected:
    explicit TForm(TComponent* Owner);

    // Builds the controls from the stored layout, binds the published fields
    // and handlers by name, and applies the form's own settings.
    void LoadLayout(const layout::Form& stored, const layout::Published& published);

private:
    backend::FormPeer& FormPeer() const;

    TBorderStyle borderStyle_ = bsSizeable;
    TBorderIcons borderIcons_{biSystemMenu, biMinimize, biMaximize};
    TPosition position_ = poDesigned;
    TColor color_ = clBtnFace;
};

class TApplication : public TComponent {
public:
    TApplication();
    ~TApplication() override;

    // Connects to the desktop. Without one it says so on standard error and
    // ends the program with status 1.
    void Initialize();

    // Creates a form owned by the application; the first becomes the main form.
    template <typename T> void CreateForm(T*& reference) {
        reference = new T(this);
        FormCreated(reference);
    }

    // Shows the main form and runs the message loop until it is closed, then
    // frees the forms and disconnects from the desktop.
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
    std::unique_ptr<backend::ApplicationPeer> peer_;
};

extern TApplication* Application;

} // namespace platform
