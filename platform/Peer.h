#pragma once

// The seam between the controls and a backend: each control drives one peer,
// the backend's native widget, and the backend reports user input back
// through the control's public input methods (Click, MouseEnter, ItemPicked…).
// Only the platform layer and its backends include this header.

#include "Controls.h"
#include "FormTypes.h"
#include "Layout.h"
#include "Shell.h"

#include <memory>
#include <vector>

namespace platform::backend {

class Peer {
public:
    virtual ~Peer() = default;
    // The native window or widget: a QWidget*, an HWND…
    virtual void* Handle() const = 0;
    virtual void SetName(const String&) {}
    virtual void SetBounds(const TRect& bounds) = 0;
    // Window title, frame caption, label text, or the text of an edit box.
    virtual void SetCaption(const String& caption) = 0;
    virtual void SetFont(const TFontData& font) = 0;
    virtual void SetCursor(TCursor) {}
    virtual void SetItems(const std::vector<String>&) {}
    // Selects without telling the control back.
    virtual void SetItemIndex(int) {}
    virtual void SetReadOnly(bool) {}
    virtual void SetFocus() {}
    virtual bool Focused() const { return false; }
};

class FormPeer : public Peer {
public:
    virtual void SetStyle(TBorderStyle style, TBorderIcons icons, TColor color) = 0;
    // Puts the windowed controls into this keyboard order.
    virtual void SetTabOrder(const std::vector<TWinControl*>& order) = 0;
    virtual void Show(TPosition position) = 0;
    virtual void Close() = 0;
    virtual TWindowState WindowState() const = 0;
    virtual void SetWindowState(TWindowState state) = 0;
};

class ApplicationPeer {
public:
    virtual ~ApplicationPeer() = default;
    virtual void Initialize() = 0;
    virtual void Run() = 0;
    virtual void ProcessMessages() = 0;
    // Frees the toolkit once the loop has ended and the windows are gone,
    // while the toolkit's own globals still exist: not among the exit handlers.
    virtual void Shutdown() {}
};

// Each backend provides these.
std::unique_ptr<ApplicationPeer> CreateApplicationPeer();
std::unique_ptr<FormPeer> CreateFormPeer(TForm& form);
std::unique_ptr<Peer> CreatePeer(layout::ControlKind kind, TControl& control);
// The desktop's own way of opening a document or address.
std::intptr_t DesktopOpen(const ShellRequest& request);

// The peer of the control's parent, for a backend that builds the child inside it.
inline Peer* ParentPeer(const TControl& control) {
    return control.Parent() != nullptr ? &control.Parent()->Peer() : nullptr;
}

} // namespace platform::backend
