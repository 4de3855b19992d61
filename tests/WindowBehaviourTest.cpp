// What only Qt's widgets can tell: where the window stands on the desktop,
// the clipboard, the colours a label takes from the palette, and what
// assistive technology is told. The behaviour every backend shares is in
// the scenarios (scenarios/Scenarios.cpp).

#include "WindowTest.h"

#include <QAccessible>
#include <QClipboard>
#include <QGuiApplication>
#include <QScreen>

using namespace platform;

namespace {

class Choosing : public CalculatorWindow {
protected:
    void SetUp() override {
        CalculatorWindow::SetUp();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    }
};

TEST_F(CalculatorWindow, FirstAppearsCentredWithPaperA2AndPrice125) {
    EXPECT_EQ(Price(), "125");
    EXPECT_TRUE(Buttons("RadioGroup1").at(0)->isChecked());
    EXPECT_TRUE(Buttons("RadioGroup2").at(2)->isChecked());
    EXPECT_EQ(Form1->RadioGroup1->ItemIndex(), 0);
    EXPECT_EQ(Form1->RadioGroup2->ItemIndex(), 2);

    // A link looks like plain text at first: the window's own text colour.
    const QColor plain = Find<QLabel>("Label1")->palette().color(QPalette::WindowText);
    EXPECT_EQ(plain, window->palette().color(QPalette::WindowText));

    const QRect desktop = QGuiApplication::primaryScreen()->availableVirtualGeometry();
    const QPoint offset = window->frameGeometry().center() - desktop.center();
    EXPECT_LE(offset.manhattanLength(), 1) << offset.x() << "," << offset.y();
}
TEST_F(Choosing, PriceBoxTakesFocusAndCopiesButCannotBeEdited) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QLineEdit* box = PriceBox();
    ASSERT_TRUE(box->hasFocus());

    QGuiApplication::clipboard()->setText(QStringLiteral("999"));
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(box->selectedText(), "125");
    QTest::keyClick(box, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "125");

    QTest::keyClicks(box, QStringLiteral("7x"));
    for (auto [key, modifiers] : {std::pair{Qt::Key_Backspace, Qt::NoModifier},
                                  {Qt::Key_Delete, Qt::NoModifier},
                                  {Qt::Key_V, Qt::ControlModifier},
                                  {Qt::Key_X, Qt::ControlModifier},
                                  {Qt::Key_Z, Qt::ControlModifier}}) {
        QTest::keyClick(box, key, modifiers);
    }
    EXPECT_EQ(box->text(), "125");
    EXPECT_EQ(Form1->LabeledEdit1->Text(), "125");
}
// What a screen reader is told about each control.
TEST_F(CalculatorWindow, EveryControlHasARoleAndAName) {
    struct Announced {
        QWidget* widget;
        QAccessible::Role role;
        QString name;
    };
    std::vector<Announced> expected = {
        {window, QAccessible::Client, "Калькулятор плакатов на заказ"},
        {Find("RadioGroup1"), QAccessible::Grouping, "МАТЕРИАЛ ИЗГОТОВЛЕНИЯ"},
        {Find("RadioGroup2"), QAccessible::Grouping, "ФОРМАТ"},
        {Find("LabeledEdit1"), QAccessible::EditableText, "Цена"},
        {Find("GroupBox1"), QAccessible::Grouping, "ПОЛЕЗНЫЕ ССЫЛКИ"},
    };
    for (const char* group : {"RadioGroup1", "RadioGroup2"}) {
        for (QRadioButton* b : Buttons(group)) {
            expected.push_back({b, QAccessible::RadioButton, b->text()});
        }
    }
    for (const char* label : {"Label1", "Label2", "Label3", "Label4", "Label5", "Label6"}) {
        QLabel* l = Find<QLabel>(label);
        expected.push_back({l, QAccessible::StaticText, l->text()});
    }
    for (const Announced& a : expected) {
        SCOPED_TRACE(a.name.toStdString());
        QAccessibleInterface* ai = QAccessible::queryAccessibleInterface(a.widget);
        ASSERT_NE(ai, nullptr);
        EXPECT_EQ(ai->role(), a.role);
        EXPECT_EQ(ai->text(QAccessible::Name).trimmed(), a.name);
    }

    QAccessibleInterface* price = QAccessible::queryAccessibleInterface(PriceBox());
    EXPECT_EQ(price->text(QAccessible::Value), "125");
    EXPECT_TRUE(price->state().readOnly);
    QAccessibleInterface* paper = QAccessible::queryAccessibleInterface(Buttons("RadioGroup1")[0]);
    EXPECT_TRUE(paper->state().checked);
}

} // namespace
