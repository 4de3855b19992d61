#include "QtPeers.h"

#include "Forms.h"

#include <QEnterEvent>
#include <QKeyEvent>
#include <QMouseEvent>

#include <algorithm>

namespace platform::qt {

namespace {

// A label that reports the mouse to its control: enter, leave, and a click
// released over it.
class ControlLabel final : public QLabel {
public:
    ControlLabel(TControl& control, QWidget* parent) : QLabel(parent), control_(control) {}

protected:
    void enterEvent(QEnterEvent* event) override {
        QLabel::enterEvent(event);
        control_.MouseEnter();
    }
    void leaveEvent(QEvent* event) override {
        QLabel::leaveEvent(event);
        control_.MouseLeave();
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        QLabel::mouseReleaseEvent(event);
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
            control_.Click();
        }
    }

private:
    TControl& control_;
};

// A frame's caption, and its name for screen readers without the padding spaces.
void SetFrameCaption(QGroupBox* frame, const String& caption) {
    frame->setTitle(ToQString(caption));
    frame->setAccessibleName(ToQString(caption).trimmed());
}

// An item of a radio group. The arrow keys move the choice through the group
// as on Windows: Down and Right to the next item, Up and Left to the one
// before, wrapping round at the ends.
class GroupButton final : public QRadioButton {
public:
    GroupButton(const QString& text, QWidget* parent, QButtonGroup* group)
        : QRadioButton(text, parent), group_(group) {}

protected:
    void keyPressEvent(QKeyEvent* event) override {
        int step = 0;
        switch (event->key()) {
        case Qt::Key_Down:
        case Qt::Key_Right:
            step = 1;
            break;
        case Qt::Key_Up:
        case Qt::Key_Left:
            step = -1;
            break;
        default:
            QRadioButton::keyPressEvent(event);
            return;
        }
        const QList<QAbstractButton*> all = group_->buttons();
        const auto count = all.size();
        QAbstractButton* next = all.at((all.indexOf(this) + step + count) % count);
        next->setFocus(Qt::TabFocusReason);
        if (!next->isChecked()) {
            next->click();
        }
    }

private:
    QButtonGroup* group_;
};

} // namespace

void WidgetPeer::SetFont(const TFontData& font) {
    Widget()->setFont(ToQFont(font));
}

LabelPeer::LabelPeer(TControl& control)
    : OwnedWidgetPeer(new ControlLabel(control, WidgetOf(*control.Parent()))) {
    Native()->setTextFormat(Qt::PlainText);
}

void LabelPeer::SetFont(const TFontData& font) {
    WidgetPeer::SetFont(font);
    QPalette palette = Native()->palette();
    palette.setColor(QPalette::WindowText, ToQColor(font.Color, QPalette()));
    Native()->setPalette(palette);
}

GroupBoxPeer::GroupBoxPeer(TControl& control)
    : OwnedWidgetPeer(new QGroupBox(WidgetOf(*control.Parent()))) {}

void GroupBoxPeer::SetCaption(const String& caption) {
    SetFrameCaption(Native(), caption);
}

RadioGroupPeer::RadioGroupPeer(TRadioGroup& control)
    : OwnedWidgetPeer(new QGroupBox(WidgetOf(*control.Parent()))), control_(control),
      buttons_(new QButtonGroup(Native())) {
    QObject::connect(buttons_, &QButtonGroup::idToggled, Native(), [this](int id, bool checked) {
        if (checked) {
            FixTabStop();
        }
        if (checked && !updating_) {
            control_.ItemPicked(id);
        }
    });
}

void RadioGroupPeer::SetCaption(const String& caption) {
    SetFrameCaption(Native(), caption);
}

void RadioGroupPeer::SetBounds(const TRect& bounds) {
    WidgetPeer::SetBounds(bounds);
    Arrange();
}

void RadioGroupPeer::SetFont(const TFontData& font) {
    WidgetPeer::SetFont(font);
    Arrange();
}

void RadioGroupPeer::SetItems(const std::vector<String>& items) {
    for (QAbstractButton* b : buttons_->buttons()) {
        buttons_->removeButton(b);
        delete b;
    }
    int id = 0;
    for (const String& item : items) {
        auto* button = new GroupButton(ToQString(item), Native(), buttons_);
        buttons_->addButton(button, id++);
        if (Native()->isVisible()) {
            button->show();
        }
    }
    Arrange();
    FixTabStop();
}

void RadioGroupPeer::SetItemIndex(int index) {
    updating_ = true;
    if (QAbstractButton* b = buttons_->button(index)) {
        b->setChecked(true);
    } else if (QAbstractButton* checked = buttons_->checkedButton()) {
        // An exclusive group never unchecks its last button by itself.
        buttons_->setExclusive(false);
        checked->setChecked(false);
        buttons_->setExclusive(true);
        FixTabStop(); // a newly checked item moves the stop through idToggled
    }
    updating_ = false;
}

// Tab stops once in the group, on its checked item (the first when none is),
// as on Windows; Qt would stop on the first item until one had the focus.
void RadioGroupPeer::FixTabStop() {
    QAbstractButton* stop = buttons_->checkedButton();
    const QList<QAbstractButton*> all = buttons_->buttons();
    if (stop == nullptr && !all.isEmpty()) {
        stop = all.first();
    }
    for (QAbstractButton* b : all) {
        b->setFocusPolicy(b == stop ? Qt::StrongFocus : Qt::ClickFocus);
    }
}

void RadioGroupPeer::SetFocus() {
    QAbstractButton* target = buttons_->checkedButton();
    if (target == nullptr && !buttons_->buttons().isEmpty()) {
        target = buttons_->buttons().first();
    }
    if (target != nullptr) {
        target->setFocus(Qt::OtherFocusReason);
    }
}

bool RadioGroupPeer::Focused() const {
    const QList<QAbstractButton*> all = buttons_->buttons();
    return std::any_of(all.begin(), all.end(), [](QAbstractButton* b) { return b->hasFocus(); });
}

// One column, spread evenly inside the frame, below its caption.
void RadioGroupPeer::Arrange() {
    const QList<QAbstractButton*> all = buttons_->buttons();
    if (all.isEmpty()) {
        return;
    }
    const QRect area = Native()->contentsRect();
    const int count = static_cast<int>(all.size());
    const int rowHeight = area.height() / count;
    int y = area.top() + (area.height() - rowHeight * count) / 2;
    for (QAbstractButton* b : all) {
        b->setGeometry(area.left() + 6, y, area.width() - 6, rowHeight);
        y += rowHeight;
    }
}

EditPeer::EditPeer(TLabeledEdit& control)
    : OwnedWidgetPeer(new QLineEdit(WidgetOf(*control.Parent()))) {
    // Screen readers name the box after its caption label.
    if (auto* label = qobject_cast<QLabel*>(WidgetOf(control.EditLabel()))) {
        label->setBuddy(Native());
    }
}

} // namespace platform::qt
