// The calculator window as a user meets it: first appearance, choosing with
// the mouse and the keyboard, the focus order, the price box, minimizing,
// what assistive technology is told.

#include "WindowTest.h"

#include <QAccessible>
#include <QClipboard>
#include <QGuiApplication>
#include <QScreen>

#include <optional>

using namespace platform;

namespace {

// Counts the click events each radio group raises, passing them on.
class ClickCounter {
public:
    explicit ClickCounter(TRadioGroup* group) : original_(group->OnClick) {
        group->OnClick = [this](TObject* sender) {
            ++count;
            original_(sender);
        };
    }
    int count = 0;

private:
    TNotifyEvent original_;
};

class Choosing : public CalculatorWindow {
protected:
    void SetUp() override {
        CalculatorWindow::SetUp();
        materialClicks.emplace(Form1->RadioGroup1);
        formatClicks.emplace(Form1->RadioGroup2);
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    }
    QRadioButton* Button(int group, int index) const {
        return Buttons(group == 1 ? "RadioGroup1" : "RadioGroup2").at(index);
    }
    int Position(int group) const {
        return (group == 1 ? Form1->RadioGroup1 : Form1->RadioGroup2)->ItemIndex();
    }
    std::optional<ClickCounter> materialClicks;
    std::optional<ClickCounter> formatClicks;
};

TEST_F(CalculatorWindow, FirstAppearsCentredWithPaperA2AndPrice125) {
    EXPECT_EQ(Price(), "125");
    EXPECT_TRUE(Buttons("RadioGroup1").at(0)->isChecked());
    EXPECT_TRUE(Buttons("RadioGroup2").at(2)->isChecked());
    EXPECT_EQ(Form1->RadioGroup1->ItemIndex(), 0);
    EXPECT_EQ(Form1->RadioGroup2->ItemIndex(), 2);

    const QRect desktop = QGuiApplication::primaryScreen()->availableVirtualGeometry();
    const QPoint offset = window->frameGeometry().center() - desktop.center();
    EXPECT_LE(offset.manhattanLength(), 1) << offset.x() << "," << offset.y();
}

// Each step: a click on one item; the group's click count and the price after it.
TEST_F(Choosing, EachNewChoiceRaisesOneClickAndShowsItsPriceAtOnce) {
    struct Step {
        int group;
        int index;
        const char* price;
    };
    const Step steps[] = {
        {2, 4, "НЕТ"}, // laminated paper is not made in A0
        {1, 1, "650"}, // film, A0 still selected
        {2, 0, "88"},  {1, 5, "294"}, {2, 1, "388"}, {1, 2, "162"},
        {2, 3, "500"}, {1, 0, "200"}, {2, 4, "НЕТ"}, {2, 3, "200"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << "group " << s.group << ", item " << s.index);
        const int materialsBefore = materialClicks->count;
        const int formatsBefore = formatClicks->count;
        QTest::mouseClick(Button(s.group, s.index), Qt::LeftButton);
        EXPECT_EQ(Position(s.group), s.index);
        EXPECT_EQ(Price(), QString::fromUtf8(s.price));
        EXPECT_EQ(materialClicks->count - materialsBefore, s.group == 1 ? 1 : 0);
        EXPECT_EQ(formatClicks->count - formatsBefore, s.group == 2 ? 1 : 0);
    }
}

TEST_F(Choosing, ChoosingTheSelectedItemAgainRaisesNothing) {
    QTest::mouseClick(Button(1, 3), Qt::LeftButton);
    const int before = materialClicks->count;
    QTest::mouseClick(Button(1, 3), Qt::LeftButton);
    QTest::keyClick(Button(1, 3), Qt::Key_Space);
    QTest::mouseClick(Button(2, 2), Qt::LeftButton);
    EXPECT_EQ(materialClicks->count, before);
    EXPECT_EQ(formatClicks->count, 0);
    EXPECT_EQ(Price(), "400");
}

// Down and Right go to the next item, Up and Left to the one before, round
// the ends; the price follows every move.
TEST_F(Choosing, ArrowKeysMoveTheChoiceWithinTheGroup) {
    struct Press {
        int group;
        Qt::Key key;
        int index;
        const char* price;
    };
    const Press presses[] = {
        {1, Qt::Key_Down, 1, "200"}, {1, Qt::Key_Right, 2, "275"}, {1, Qt::Key_Up, 1, "200"},
        {1, Qt::Key_Left, 0, "125"}, {1, Qt::Key_Up, 5, "575"},    {1, Qt::Key_Down, 0, "125"},
        {2, Qt::Key_Down, 3, "200"}, {2, Qt::Key_Down, 4, "НЕТ"},  {2, Qt::Key_Right, 0, "69"},
        {2, Qt::Key_Left, 4, "НЕТ"}, {2, Qt::Key_Up, 3, "200"},
    };
    for (const Press& p : presses) {
        SCOPED_TRACE(testing::Message() << "group " << p.group << ", key " << p.key);
        QRadioButton* current = Button(p.group, Position(p.group));
        current->setFocus();
        const int materialsBefore = materialClicks->count;
        const int formatsBefore = formatClicks->count;
        QTest::keyClick(current, p.key);
        EXPECT_EQ(Position(p.group), p.index);
        EXPECT_TRUE(Button(p.group, p.index)->hasFocus());
        EXPECT_EQ(Price(), QString::fromUtf8(p.price));
        EXPECT_EQ(materialClicks->count - materialsBefore, p.group == 1 ? 1 : 0);
        EXPECT_EQ(formatClicks->count - formatsBefore, p.group == 2 ? 1 : 0);
    }
}

// Tab stops once per group, on its checked item, then on the price box.
TEST_F(Choosing, TabVisitsMaterialsFormatsAndPriceOnTheCheckedItems) {
    EXPECT_TRUE(Button(1, 0)->hasFocus()) << "the first control has the focus at start";
    const auto walk = [](Qt::Key key, int steps) {
        QStringList visited;
        for (int i = 0; i < steps; ++i) {
            QTest::keyClick(QApplication::focusWidget(), key);
            QWidget* f = QApplication::focusWidget();
            auto* b = qobject_cast<QAbstractButton*>(f);
            visited << (b != nullptr ? b->text() : f->objectName());
        }
        return visited;
    };
    EXPECT_EQ(walk(Qt::Key_Tab, 3), (QStringList{"А2", "LabeledEdit1", "Бумага с ламинацией"}));

    // After new choices, Tab and Shift+Tab land on them.
    QTest::mouseClick(Button(2, 4), Qt::LeftButton);
    QTest::mouseClick(Button(1, 3), Qt::LeftButton);
    PriceBox()->setFocus();
    EXPECT_EQ(walk(Qt::Key_Backtab, 3),
              (QStringList{"А0", "Пластик (2мм) с ламинацией", "LabeledEdit1"}));
    EXPECT_EQ(walk(Qt::Key_Tab, 2), (QStringList{"Пластик (2мм) с ламинацией", "А0"}));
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

TEST_F(Choosing, MinimizeAndRestoreKeepTheChoicesAndThePrice) {
    QTest::mouseClick(Button(1, 4), Qt::LeftButton);
    QTest::mouseClick(Button(2, 0), Qt::LeftButton);
    ASSERT_EQ(Price(), "156");

    Form1->SetWindowState(wsMinimized);
    EXPECT_EQ(Form1->WindowState(), wsMinimized);
    EXPECT_TRUE(window->isMinimized());
    Form1->SetWindowState(wsNormal);
    EXPECT_EQ(Form1->WindowState(), wsNormal);
    EXPECT_FALSE(window->isMinimized());

    EXPECT_EQ(Price(), "156");
    EXPECT_EQ(Form1->RadioGroup1->ItemIndex(), 4);
    EXPECT_EQ(Form1->RadioGroup2->ItemIndex(), 0);
    EXPECT_TRUE(Button(1, 4)->isChecked());
    EXPECT_TRUE(Button(2, 0)->isChecked());
    EXPECT_EQ(window->size(), QSize(317, 310));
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
