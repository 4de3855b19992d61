// The scenarios' driver on Qt's widgets: real mouse and key events sent to
// the widgets the Qt backend made, and the screen read from those widgets.

#include "Driver.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdint>

namespace scenarios {

namespace {

QWidget* WidgetOf(const TControl& control) {
    return static_cast<QWidget*>(control.Handle());
}

// The control whose widget is `widget`, searched through everything the
// component owns.
const TControl* ControlOf(const TComponent& owner, const QWidget* widget) {
    for (int i = 0; i < owner.ComponentCount(); ++i) {
        const TComponent* c = owner.Components(i);
        if (const auto* control = dynamic_cast<const TControl*>(c);
            control != nullptr && WidgetOf(*control) == widget) {
            return control;
        }
        if (const TControl* found = ControlOf(*c, widget)) {
            return found;
        }
    }
    return nullptr;
}

class QtDriver final : public Driver {
public:
    void Show(TForm& form) override {
        form_ = &form;
        form.Show();
        QWidget* window = WidgetOf(form);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    }
    // A button on its caption just right of its mark, or at the far end of
    // its row; anything else in its middle.
    void Click(TControl& control, Spot spot) override {
        QWidget* w = WidgetOf(control);
        QPoint at = w->rect().center();
        if (qobject_cast<QAbstractButton*>(w) != nullptr) {
            at = QPoint(spot == Spot::Caption ? 20 : w->width() - 2, w->height() / 2);
        }
        QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, at);
    }
    void DoubleClick(TControl& control) override {
        // As the window system delivers it: a click, then a second press
        // that arrives as a double click, and its release.
        QWidget* w = WidgetOf(control);
        QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, w->rect().center());
        QTest::mouseDClick(w, Qt::LeftButton, Qt::NoModifier, w->rect().center());
    }
    // On X11 the pointer really moves and the server sends enter and leave
    // in its own time: wait until the widgets know where it is.
    void PointAt(TControl* control) override {
        QPointer<QWidget> left = pointed_;
        if (control != nullptr) {
            pointed_ = WidgetOf(*control);
            QTest::mouseMove(pointed_, pointed_->rect().center());
            EXPECT_TRUE(QTest::qWaitFor([this] { return pointed_->underMouse(); }));
        } else {
            pointed_ = nullptr;
            QTest::mouseMove(WidgetOf(*form_), QPoint(290, 290));
        }
        if (left != nullptr && left != pointed_) {
            EXPECT_TRUE(QTest::qWaitFor([&left] { return !left->underMouse(); }));
        }
    }
    void Press(TKey key, bool shift) override {
        static constexpr Qt::Key keys[] = {Qt::Key_Tab,  Qt::Key_Up,    Qt::Key_Down,
                                           Qt::Key_Left, Qt::Key_Right, Qt::Key_Return,
                                           Qt::Key_Space};
        Qt::Key qtKey = keys[static_cast<int>(key)];
        if (key == TKey::Tab && shift) {
            qtKey = Qt::Key_Backtab;
        }
        QTest::keyClick(QApplication::focusWidget(), qtKey,
                        shift ? Qt::ShiftModifier : Qt::NoModifier);
    }
    void Type(const char* text) override {
        QTest::keyClicks(QApplication::focusWidget(), QString::fromUtf8(text));
    }

    bool Checked(const TButtonControl& button) override {
        return qobject_cast<QAbstractButton*>(WidgetOf(button))->isChecked();
    }
    String Text(const TLabeledEdit& edit) override {
        return static_cast<QLineEdit*>(WidgetOf(edit))->text().toStdString();
    }
    Looks LooksOf(const TLabel& label) override {
        const QWidget* w = WidgetOf(label);
        const QColor c = w->palette().color(QPalette::WindowText);
        return {RGBColor(static_cast<std::uint8_t>(c.red()), static_cast<std::uint8_t>(c.green()),
                         static_cast<std::uint8_t>(c.blue())),
                w->font().underline()};
    }
    const TControl* FocusedControl() override {
        const QWidget* focus = QApplication::focusWidget();
        return focus != nullptr ? ControlOf(*form_, focus) : nullptr;
    }
    bool Minimized(const TForm& form) override { return WidgetOf(form)->isMinimized(); }
    TSize ClientSize(const TForm& form) override {
        const QSize s = WidgetOf(form)->size();
        return {s.width(), s.height()};
    }

private:
    TForm* form_ = nullptr;
    QPointer<QWidget> pointed_;
};

} // namespace

std::unique_ptr<Driver> MakeDriver() {
    return std::make_unique<QtDriver>();
}

// Qt takes the screen's density for its fonts from the variable.
void PrepareScreen() {
    if (Density() != 96) {
        qputenv("QT_FONT_DPI", QByteArray::number(Density()));
    }
}

void QuitLoopWhenIdle() {
    if (QCoreApplication::instance() != nullptr) {
        QTimer::singleShot(0, QCoreApplication::instance(), &QCoreApplication::quit);
    }
}

} // namespace scenarios
