#pragma once

// The Qt widgets behind each kind of control.

#include "Peer.h"
#include "QtConvert.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QWidget>

namespace platform::qt {

// The native widget of any control, for the peers of its children.
class WidgetPeer : public backend::Peer {
public:
    virtual QWidget* Widget() const = 0;
    void* Handle() const override { return Widget(); }
    static QWidget* WidgetOf(const TControl& control) {
        return static_cast<QWidget*>(control.Peer().Handle());
    }

    void SetName(const String& name) override { Widget()->setObjectName(ToQString(name)); }
    void SetBounds(const TRect& b) override {
        Widget()->setGeometry(b.Left, b.Top, b.Width, b.Height);
    }
    void SetFont(const TFontData& font) override;
    void SetCursor(TCursor cursor) override { Widget()->setCursor(ToCursorShape(cursor)); }
    void SetFocus() override { Widget()->setFocus(Qt::OtherFocusReason); }
    bool Focused() const override { return Widget()->hasFocus(); }
};

// Owns its widget unless a parent widget already does.
template <typename W> class OwnedWidgetPeer : public WidgetPeer {
public:
    explicit OwnedWidgetPeer(W* widget) : widget_(widget) {}
    ~OwnedWidgetPeer() override { delete widget_.data(); }
    QWidget* Widget() const override { return widget_.data(); }
    W* Native() const { return widget_.data(); }

private:
    QPointer<W> widget_;
};

class LabelPeer final : public OwnedWidgetPeer<QLabel> {
public:
    explicit LabelPeer(TControl& control);
    void SetCaption(const String& caption) override { Native()->setText(ToQString(caption)); }
    void SetFont(const TFontData& font) override;
};

class GroupBoxPeer final : public OwnedWidgetPeer<QGroupBox> {
public:
    explicit GroupBoxPeer(TControl& control);
    void SetCaption(const String& caption) override;
};

class RadioGroupPeer final : public OwnedWidgetPeer<QGroupBox> {
public:
    explicit RadioGroupPeer(TRadioGroup& control);
    void SetCaption(const String& caption) override;
    void SetBounds(const TRect& bounds) override;
    void SetFont(const TFontData& font) override;
    void SetItems(const std::vector<String>& items) override;
    void SetItemIndex(int index) override;
    void SetFocus() override;
    bool Focused() const override;

private:
    void Arrange();
    void FixTabStop();

    TRadioGroup& control_;
    QButtonGroup* buttons_;
    bool updating_ = false;
};

class EditPeer final : public OwnedWidgetPeer<QLineEdit> {
public:
    explicit EditPeer(TLabeledEdit& control);
    void SetCaption(const String& text) override { Native()->setText(ToQString(text)); }
    void SetReadOnly(bool readOnly) override { Native()->setReadOnly(readOnly); }
};

} // namespace platform::qt
