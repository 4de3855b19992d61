// A long session on the real window: random clicks on either choice list,
// arrow keys, hovers and clicks on the links, typing into the price box,
// minimizing and restoring. After every action the price box must show the
// shop's price for what the window has selected, and resident memory must
// not grow between the early and the late part of the session.

#include "CalculatorFacts.h"
#include "Forms.h"
#include "LinkPanel.h"
#include "Peer.h"
#include "Shell.h"
#include "Unit1.h"

#include <QApplication>
#include <QEnterEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

using platform::ShellRequest;

long actionCount = 100000;

// The shop's price list: material rows, formats A4 … A0.
const char* const kPriceList[6][5] = {
    {"69", "88", "125", "200", "НЕТ"},    {"88", "125", "200", "350", "650"},
    {"106", "162", "275", "500", "950"},  {"138", "225", "400", "750", "1450"},
    {"156", "212", "325", "550", "1000"}, {"294", "388", "575", "950", "1700"},
};

long ResidentKiB() {
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

QWidget* WidgetOf(const platform::TControl* control) {
    return static_cast<QWidget*>(control->Handle());
}

enum class Look { Plain, Hovered, Left };

class LongUse : public ::testing::Test {
protected:
    void SetUp() override {
        platform::Application->Initialize(CalculatorFacts());
        platform::Application->CreateForm(Form1);
        Form1->Show();
        window = WidgetOf(Form1);
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        const platform::TRadioGroup* lists[2] = {Form1->RadioGroup1, Form1->RadioGroup2};
        for (std::size_t g = 0; g < 2; ++g) {
            for (const platform::TRadioButton* b : lists[g]->Buttons()) {
                groups[g].push_back(qobject_cast<QRadioButton*>(WidgetOf(b)));
                ASSERT_NE(groups[g].back(), nullptr);
            }
        }
        ASSERT_EQ(groups[0].size(), 6u);
        ASSERT_EQ(groups[1].size(), 5u);
        priceBox = qobject_cast<QLineEdit*>(WidgetOf(Form1->LabeledEdit1));
        ASSERT_NE(priceBox, nullptr);
        const platform::TLabel* links[6] = {Form1->Label1, Form1->Label2, Form1->Label3,
                                            Form1->Label4, Form1->Label5, Form1->Label6};
        for (int i = 0; i < 6; ++i) {
            labels[std::size_t(i)] = qobject_cast<QLabel*>(WidgetOf(links[i]));
            ASSERT_NE(labels[std::size_t(i)], nullptr);
        }
        // Only the last request is kept: the record must not grow.
        platform::SetShellOpener([this](const ShellRequest& request) {
            ++opened;
            lastOpened = request;
            return std::intptr_t{42};
        });
    }

    // Ends the way the program does: the message loop stops, then the
    // window and the toolkit are freed.
    void TearDown() override {
        platform::SetShellOpener({});
        QTimer::singleShot(0, QCoreApplication::instance(), &QCoreApplication::quit);
        platform::Application->Run();
        Form1 = nullptr;
    }

    QRadioButton* Button(int group, int item) const {
        return groups[std::size_t(group)][std::size_t(item)];
    }
    // The item of the list whose button that is, or -1.
    int ItemOf(int group, const QWidget* widget) const {
        const auto& buttons = groups[std::size_t(group)];
        const auto at = std::find(buttons.begin(), buttons.end(), widget);
        return at == buttons.end() ? -1 : static_cast<int>(at - buttons.begin());
    }
    // The item whose button shows checked; -1 for none, -2 for more than one.
    int CheckedItem(int group) const {
        int checked = -1;
        const auto& buttons = groups[std::size_t(group)];
        for (std::size_t i = 0; i < buttons.size(); ++i) {
            if (buttons[i]->isChecked()) {
                checked = checked == -1 ? static_cast<int>(i) : -2;
            }
        }
        return checked;
    }

    void Hover(int link) {
        if (hovered >= 0 && hovered != link) {
            Leave();
        }
        QLabel* label = labels[std::size_t(link)];
        const QPointF at = QRectF(label->rect()).center();
        QEnterEvent enter(at, label->mapTo(window, at), label->mapToGlobal(at));
        QCoreApplication::sendEvent(label, &enter);
        hovered = link;
        looks[std::size_t(link)] = Look::Hovered;
    }

    void Leave() {
        if (hovered < 0) {
            return;
        }
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(labels[std::size_t(hovered)], &leave);
        looks[std::size_t(hovered)] = Look::Left;
        hovered = -1;
    }

    // Down and Right move the selection to the next item of the focused
    // list, Up and Left to the one before, wrapping round at the ends.
    void Arrow(Qt::Key key) {
        QWidget* focus = QApplication::focusWidget();
        const int step = key == Qt::Key_Down || key == Qt::Key_Right ? 1 : -1;
        for (int g = 0; g < 2; ++g) {
            const int item = ItemOf(g, focus);
            if (focus != nullptr && item >= 0) {
                const int count = static_cast<int>(groups[std::size_t(g)].size());
                selected[g] = (item + step + count) % count;
                ++arrowMoves;
            }
        }
        QTest::keyClick(focus != nullptr ? focus : window, key);
    }

    // Everything the user can see, against the price list and the actions.
    void Check(long step, const char* action) {
        const std::string expected = kPriceList[selected[0]][selected[1]];
        const bool ok = priceBox->text().toStdString() == expected &&
                        Form1->LabeledEdit1->Text() == expected && CheckedItem(0) == selected[0] &&
                        CheckedItem(1) == selected[1] &&
                        Form1->RadioGroup1->ItemIndex() == selected[0] &&
                        Form1->RadioGroup2->ItemIndex() == selected[1];
        ASSERT_TRUE(ok) << "after action " << step << " (" << action << "): price box '"
                        << priceBox->text().toStdString() << "', expected '" << expected
                        << "' for material " << selected[0] << " and format " << selected[1]
                        << "; the lists hold " << CheckedItem(0) << " and " << CheckedItem(1);
        for (std::size_t i = 0; i < labels.size(); ++i) {
            const QColor colour = labels[i]->palette().color(QPalette::WindowText);
            const bool underline = labels[i]->font().underline();
            switch (looks[i]) {
            case Look::Plain:
                ASSERT_FALSE(underline) << "label " << i + 1 << " after action " << step;
                break;
            case Look::Hovered:
                ASSERT_TRUE(underline && colour == QColor(Qt::blue))
                    << "label " << i + 1 << " after action " << step << " (" << action << ")";
                break;
            case Look::Left:
                ASSERT_TRUE(!underline && colour == QColor(Qt::black))
                    << "label " << i + 1 << " after action " << step << " (" << action << ")";
                break;
            }
        }
    }

    QWidget* window = nullptr;
    // Each list's radio buttons, in item order.
    std::array<std::vector<QRadioButton*>, 2> groups{};
    std::array<QLabel*, 6> labels{};
    QLineEdit* priceBox = nullptr;

    int selected[2] = {0, 2};
    int hovered = -1;
    std::array<Look, 6> looks{};
    long opened = 0;
    long arrowMoves = 0;
    ShellRequest lastOpened{};
};

TEST_F(LongUse, PriceFollowsEveryActionAndMemoryStaysFlat) {
    Check(0, "start");
    std::mt19937 random(20240611);
    long residentEarly = 0;
    const Qt::Key arrows[] = {Qt::Key_Up, Qt::Key_Down, Qt::Key_Left, Qt::Key_Right};

    for (long step = 1; step <= actionCount; ++step) {
        const unsigned kind = random() % 100;
        const char* action = nullptr;
        if (kind < 40) {
            action = "click on a choice";
            const int g = static_cast<int>(random() % 2);
            const int item = static_cast<int>(random() % (g == 0 ? 6 : 5));
            QTest::mouseClick(Button(g, item), Qt::LeftButton);
            selected[g] = item;
        } else if (kind < 60) {
            action = "arrow key";
            Arrow(arrows[random() % 4]);
        } else if (kind < 80) {
            action = "hover";
            Hover(static_cast<int>(random() % 6));
        } else if (kind < 85) {
            action = "mouse leaves the links";
            Leave();
        } else if (kind < 94) {
            action = "link click";
            const std::size_t link = random() % 6;
            const long before = opened;
            QTest::mouseClick(labels[link], Qt::LeftButton);
            ASSERT_EQ(opened, before + 1) << "after action " << step;
            const ShellRequest expected{nullptr, "open", LinkAddress(link),
                                        "",      "",     platform::SW_SHOW};
            ASSERT_EQ(lastOpened, expected) << "link " << link + 1 << ", action " << step;
        } else if (kind < 97) {
            action = "typing into the price box";
            QTest::mouseClick(priceBox, Qt::LeftButton);
            QTest::keyClicks(priceBox, QStringLiteral("7"));
            QTest::keyClick(priceBox, Qt::Key_Backspace);
        } else {
            action = "minimize and restore";
            Form1->SetWindowState(platform::wsMinimized);
            QCoreApplication::processEvents();
            ASSERT_EQ(Form1->WindowState(), platform::wsMinimized);
            Check(step, "minimized");
            Form1->SetWindowState(platform::wsNormal);
            QCoreApplication::processEvents();
            ASSERT_EQ(Form1->WindowState(), platform::wsNormal);
        }
        Check(step, action);
        if (HasFatalFailure()) {
            return;
        }
        // Repaints and the like wait in the queue; handle them now and then,
        // as the event loop would between bursts of input.
        if (step % 64 == 0) {
            QCoreApplication::processEvents();
        }
        if (step == actionCount / 10) {
            residentEarly = ResidentKiB();
        }
    }
    QCoreApplication::processEvents();
    const long residentLate = ResidentKiB();
    std::printf("resident memory: %ld KiB after %ld actions, %ld KiB after %ld; %ld link "
                "requests, %ld moves by arrow key\n",
                residentEarly, actionCount / 10, residentLate, actionCount, opened, arrowMoves);
#if defined(__SANITIZE_ADDRESS__)
    // The sanitizer keeps freed memory in quarantine: leaks are its own check.
#else
    EXPECT_LT(residentLate - residentEarly, 512) << "resident memory grew (KiB)";
#endif
}

} // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (argc > 1) {
        actionCount = std::atol(argv[1]);
    }
    return RUN_ALL_TESTS();
}
