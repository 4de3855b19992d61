#pragma once

// The Qt widgets behind each kind of control. They create the widget, apply
// what the control tells them and report the user's input back; what the
// input does is the control's business.

#include "Peer.h"
#include "QtConvert.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QWidget>

namespace platform::qt {

// The keys the controls act on, from Qt's; false for any other key.
bool ToKey(int qtKey, TKey& key);

QWidget* ParentWidget(const TControl& control);

// Owns its widget unless a parent widget already freed it, and applies the
// settings every control has.
template <typename Interface, typename W> class WidgetPeer : public Interface {
public:
    explicit WidgetPeer(W* widget) : widget_(widget) {}
    ~WidgetPeer() override { delete widget_.data(); }

    void* Handle() const override { return widget_.data(); }
    void SetBounds(const TRect& b) override {
        widget_->setGeometry(b.Left, b.Top, b.Width, b.Height);
    }
    void SetFont(const TFontData& font) override { widget_->setFont(ToQFont(font)); }

    W* Native() const { return widget_.data(); }

private:
    QPointer<W> widget_;
};

class LabelPeer final : public WidgetPeer<backend::LabelPeer, QLabel> {
public:
    explicit LabelPeer(TLabel& control);
    void SetFont(const TFontData& font) override;
    void SetCaption(const String& caption) override { Native()->setText(ToQString(caption)); }
    void SetCursor(TCursor cursor) override { Native()->setCursor(ToCursorShape(cursor)); }
    void SetLink(bool link, const String& address) override;
    TSize TextExtent(const String& text) const override;
    void SetFocus() override { Native()->setFocus(Qt::TabFocusReason); }
    bool Focused() const override { return Native()->hasFocus(); }
};

// A captioned frame. A frame of choices is a group box too: screen readers
// meet it as a grouping named by its caption, holding its radio buttons.
class FramePeer final : public WidgetPeer<backend::FramePeer, QGroupBox> {
public:
    explicit FramePeer(TGroupBox& control);
    void SetCaption(const String& caption) override;
    int CaptionExtent() const override;
    int CaptionHeight() const override;
};

// A native button of the control's style (a QRadioButton, a QCheckBox or a
// QPushButton) that never checks itself: a click or Space is the control's
// to act on.
template <typename W> class ButtonPeer final : public WidgetPeer<backend::ButtonPeer, W> {
public:
    explicit ButtonPeer(TButtonControl& control);
    void SetCaption(const String& caption) override { this->Native()->setText(ToQString(caption)); }
    void SetChecked(bool checked) override { this->Native()->setChecked(checked); }
    void SetTabStop(bool tabStop) override;
    // What the style lays out: the mark, the gap and the text, or the
    // push button's bevel round its text.
    int Extent() const override { return this->Native()->sizeHint().width(); }
    void SetFocus() override { this->Native()->setFocus(Qt::TabFocusReason); }
    bool Focused() const override { return this->Native()->hasFocus(); }
};

class EditPeer final : public WidgetPeer<backend::EditPeer, QLineEdit> {
public:
    explicit EditPeer(TLabeledEdit& control);
    void SetText(const String& text) override { Native()->setText(ToQString(text)); }
    void SetReadOnly(bool readOnly) override { Native()->setReadOnly(readOnly); }
    void SetFocus() override { Native()->setFocus(Qt::TabFocusReason); }
    bool Focused() const override { return Native()->hasFocus(); }
};

} // namespace platform::qt
