#pragma once

// The Qt widgets behind each kind of control. They create the widget, apply
// what the control tells them and report the user's input back; what the
// input does is the control's business.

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

class GroupBoxPeer final : public WidgetPeer<backend::GroupBoxPeer, QGroupBox> {
public:
    explicit GroupBoxPeer(TGroupBox& control);
    void SetCaption(const String& caption) override;
    int CaptionExtent() const override;
};

class RadioGroupPeer final : public WidgetPeer<backend::RadioGroupPeer, QGroupBox> {
public:
    explicit RadioGroupPeer(TRadioGroup& control);
    void SetCaption(const String& caption) override;
    int CaptionExtent() const override;
    void SetItems(const std::vector<String>& items) override;
    void SetItemBounds(int index, const TRect& bounds) override;
    void SetItemFont(int index, const TFontData& font) override;
    int ItemExtent(int index) const override;
    void SetChecked(int index) override;
    void SetTabStop(int index) override;
    void FocusItem(int index) override;
    int FocusedItem() const override;
    int CaptionHeight() const override;

private:
    TRadioGroup& control_;
    QButtonGroup* buttons_;
    bool updating_ = false;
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
