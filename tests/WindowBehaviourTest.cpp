// What only Qt's widgets can tell: where the window stands on the desktop,
// the clipboard, the colours a label takes from the palette, what
// assistive technology is told, and a check box's native widget. The behaviour every backend shares
// is in the scenarios (scenarios/Scenarios.cpp).

#include "LinkPanel.h"
#include "Shell.h"
#include "WindowTest.h"

#include <QAccessible>
#include <QCheckBox>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFontInfo>
#include <QGuiApplication>
#include <QImage>
#include <QMenu>
#include <QPalette>
#include <QScreen>

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>
#include <vector>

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
        expected.push_back({l, QAccessible::Link, l->text()});
    }
    expected.push_back({Find("LabeledEdit1.EditLabel"), QAccessible::StaticText, "Цена"});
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

// A check box leaves its check to its control: a click, Space and a screen
// reader's toggle are each reported once, and the box shows what the
// control sets. Screen readers meet it as a check box.
TEST_F(CalculatorWindow, ACheckBoxLeavesItsCheckToItsControl) {
    struct Counting : TCheckBox {
        using TCheckBox::TCheckBox;
        void Click() override { ++clicks; }
        int clicks = 0;
    };
    auto* control = new Counting(Form1, Form1);
    control->SetCaption("С ламинацией");
    control->SetBounds({8, 280, 120, 17});
    auto* box = qobject_cast<QCheckBox*>(WidgetOf(*control));
    ASSERT_NE(box, nullptr);
    QAccessibleInterface* ai = QAccessible::queryAccessibleInterface(box);
    EXPECT_EQ(ai->role(), QAccessible::CheckBox);
    EXPECT_EQ(ai->text(QAccessible::Name), "С ламинацией");

    QTest::mouseClick(box, Qt::LeftButton);
    QTest::keyClick(box, Qt::Key_Space);
    ai->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_EQ(control->clicks, 3);
    EXPECT_FALSE(box->isChecked());
    control->SetChecked(true);
    EXPECT_TRUE(box->isChecked());
    EXPECT_TRUE(ai->state().checked);
}

// A screen reader's user opens a link with its press action, exactly as a
// click does: its own address, once.
TEST_F(CalculatorWindow, EachLinkOpensItsAddressByItsPressAction) {
    std::vector<ShellRequest> opened;
    const ShellOpener desktop = SetShellOpener([&opened](const ShellRequest& r) -> std::intptr_t {
        opened.push_back(r);
        return 33;
    });
    for (std::size_t row = 0; row < LinkTable.size(); ++row) {
        SCOPED_TRACE(row);
        QAccessibleInterface* link =
            QAccessible::queryAccessibleInterface(Find(std::string(LinkTable[row].Label).c_str()));
        ASSERT_NE(link, nullptr);
        EXPECT_TRUE(link->state().focusable);
        EXPECT_TRUE(link->state().linked);
        QAccessibleActionInterface* actions = link->actionInterface();
        ASSERT_NE(actions, nullptr);
        ASSERT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
        opened.clear();
        actions->doAction(QAccessibleActionInterface::pressAction());
        ASSERT_EQ(opened.size(), 1u);
        EXPECT_EQ(opened[0].File, LinkAddress(row));
    }
    SetShellOpener(desktop);
}

// A screen reader's user picks a choice with its toggle action, exactly as a
// click does: that one is checked and priced, the one before is cleared, and
// toggling the checked one again changes nothing.
TEST_F(CalculatorWindow, EachChoiceIsPickedByItsToggleAction) {
    struct Case {
        const char* group;
        int item;
        QString price;
    };
    const Case cases[] = {
        {"RadioGroup1", 3, "400"}, {"RadioGroup2", 4, "1450"}, {"RadioGroup2", 4, "1450"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.group) + " " + std::to_string(c.item));
        const QList<QRadioButton*> buttons = Buttons(c.group);
        QAccessibleInterface* choice = QAccessible::queryAccessibleInterface(buttons.at(c.item));
        ASSERT_NE(choice, nullptr);
        QAccessibleActionInterface* actions = choice->actionInterface();
        ASSERT_NE(actions, nullptr);
        ASSERT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::toggleAction()));
        actions->doAction(QAccessibleActionInterface::toggleAction());
        EXPECT_EQ(Price(), c.price);
        for (int i = 0; i < buttons.size(); ++i) {
            EXPECT_EQ(buttons[i]->isChecked(), i == c.item) << i;
            EXPECT_EQ(QAccessible::queryAccessibleInterface(buttons[i])->state().checked,
                      i == c.item)
                << i;
        }
    }
}

// The price box's context menu: in the program's words and the window's
// font, copying and selecting all, each only where it applies, and nothing
// that would edit.
TEST_F(Choosing, PriceBoxMenuOffersCopyAndSelectAllWhereTheyApply) {
    struct Case {
        const char* selection;
        bool selectAll;
        bool canCopy;
        bool canSelectAll;
    };
    const Case cases[] = {{"nothing selected", false, false, true},
                          {"all selected", true, true, false}};
    QLineEdit* box = PriceBox();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selection);
        box->deselect();
        if (c.selectAll) {
            box->selectAll();
        }
        const QPoint at = box->rect().center();
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, box->mapToGlobal(at));
        QApplication::sendEvent(box, &event);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);

        std::vector<std::pair<QString, bool>> offered;
        for (const QAction* action : menu->actions()) {
            if (!action->isSeparator()) {
                offered.emplace_back(action->text(), action->isEnabled());
            }
        }
        const std::vector<std::pair<QString, bool>> expected = {{"Копировать", c.canCopy},
                                                                {"Выделить все", c.canSelectAll}};
        EXPECT_EQ(offered, expected);
        const QFontInfo font(menu->font());
        EXPECT_EQ(font.family(), window->fontInfo().family());
        EXPECT_EQ(font.pixelSize(), window->fontInfo().pixelSize());

        // Each does what it says.
        QGuiApplication::clipboard()->setText(QStringLiteral("999"));
        for (QAction* action : menu->actions()) {
            if (action->isEnabled() && !action->isSeparator()) {
                action->trigger();
            }
        }
        menu->close();
        EXPECT_EQ(box->selectedText(), "125");
        EXPECT_EQ(QGuiApplication::clipboard()->text(), c.canCopy ? "125" : "999");
    }
}

// Tab from the price box reaches the first link, which then shows a focus
// rectangle round its edge; the text inside keeps its colours.
TEST_F(Choosing, AFocusedLinkShowsAFocusRectangleRoundItsText) {
    QLabel* link = Find<QLabel>("Label1");
    const QImage plain = link->grab().toImage();
    PriceBox()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(PriceBox(), Qt::Key_Tab);
    ASSERT_TRUE(link->hasFocus());
    const QImage focused = link->grab().toImage();
    ASSERT_EQ(focused.size(), plain.size());

    int ring = 0;
    for (int y = 0; y < plain.height(); ++y) {
        for (int x = 0; x < plain.width(); ++x) {
            const bool edge = x == 0 || y == 0 || x == plain.width() - 1 || y == plain.height() - 1;
            if (!edge) {
                EXPECT_EQ(focused.pixel(x, y), plain.pixel(x, y)) << x << "," << y;
            } else if (focused.pixel(x, y) != plain.pixel(x, y)) {
                ++ring;
            }
        }
    }
    // A dotted line: every other pixel of the edge is drawn, some of them
    // over the text's own dark pixels. At least a third of the edge changes.
    const int edge = 2 * (plain.width() + plain.height()) - 4;
    EXPECT_GE(3 * ring, edge) << ring << " of " << edge << " edge pixels";
}

// WCAG's contrast ratio of two colours.
double Contrast(QColor a, QColor b) {
    const auto luminance = [](QColor c) {
        const auto channel = [](double v) {
            return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) +
               0.0722 * channel(c.blueF());
    };
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// What a label shows on screen: its background (the colour most of its
// pixels have) and its text (the pixel that stands out most from it).
std::pair<QColor, QColor> ShownColours(QWidget* window, QWidget* label) {
    const QImage image =
        window->grab(QRect(label->mapTo(window, QPoint()), label->size())).toImage();
    std::map<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            ++counts[image.pixel(x, y)];
        }
    }
    const QColor background(
        std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) {
            return a.second < b.second;
        })->first);
    QColor text = background;
    for (const auto& [rgb, count] : counts) {
        if (Contrast(QColor(rgb), background) > Contrast(text, background)) {
            text = QColor(rgb);
        }
    }
    return {background, text};
}

// A dark desktop theme's palette: light text on dark grey.
QPalette DarkDesktop() {
    QPalette dark(QColor(0x35, 0x35, 0x35), QColor(0x2d, 0x2d, 0x2d));
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        dark.setColor(role, QColor(0xf0, 0xf0, 0xf0));
    }
    dark.setColor(QPalette::Base, QColor(0x1e, 0x1e, 0x1e));
    return dark;
}

// Under a dark desktop theme, set before the window is made or after, the
// window keeps the light colours it is drawn for, so the links' fixed blue
// and black stay readable: plain, under the mouse and left again.
TEST_F(CalculatorWindow, KeepsItsColoursOnADarkDesktop) {
    const QPalette desktop = QApplication::palette();
    const QImage light = window->grab().toImage();

    QApplication::setPalette(DarkDesktop());
    EXPECT_EQ(window->grab().toImage(), light) << "dark theme set after the window was made";
    delete Form1;
    CalculatorWindow::SetUp();
    EXPECT_EQ(window->grab().toImage(), light) << "dark theme set before the window was made";

    for (const LinkRow& row : LinkTable) {
        auto* label = static_cast<TLabel*>(Form1->FindComponent(row.Label));
        ASSERT_NE(label, nullptr);
        for (const char* look : {"plain", "hovered", "left"}) {
            if (look[0] == 'h') {
                label->MouseEnter();
            } else if (look[0] == 'l') {
                label->MouseLeave();
            }
            const auto [background, text] = ShownColours(window, WidgetOf(*label));
            EXPECT_GE(Contrast(text, background), 4.5)
                << row.Label << " " << look << ": " << text.name().toStdString() << " on "
                << background.name().toStdString();
        }
    }
    QApplication::setPalette(desktop);
}

} // namespace
