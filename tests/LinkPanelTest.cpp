// The frame of shop links: how a label looks under the mouse, and what a
// click hands to the desktop's open operation.

#include "LinkPanel.h"
#include "Shell.h"
#include "WindowTest.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

using namespace platform;

namespace {

const std::array<const char*, 6> kLabels = {"Label1", "Label2", "Label3",
                                            "Label4", "Label5", "Label6"};
// Only ends a test whose pointer never arrives; a busy machine may be slow.
constexpr int kPointerWaitMs = 30000;

class LinkPanel : public CalculatorWindow {
protected:
    void SetUp() override {
        CalculatorWindow::SetUp();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        labels = {Form1->Label1, Form1->Label2, Form1->Label3,
                  Form1->Label4, Form1->Label5, Form1->Label6};
    }
    void TearDown() override {
        SetShellOpener({});
        CalculatorWindow::TearDown();
    }

    // Moves the mouse over a label, or with nullptr to an empty spot of the frame,
    // and waits until the widgets know: on X11 the move goes to the X server,
    // whose enter and leave events come back later.
    void PointAt(const char* label) {
        if (label != nullptr) {
            QLabel* l = Find<QLabel>(label);
            QTest::mouseMove(l, l->rect().center());
            EXPECT_TRUE(QTest::qWaitFor([l] { return l->underMouse(); }, kPointerWaitMs)) << label;
        } else {
            QTest::mouseMove(window, QPoint(290, 290));
            EXPECT_TRUE(QTest::qWaitFor(
                [this] {
                    return std::none_of(kLabels.begin(), kLabels.end(), [this](const char* name) {
                        return Find<QLabel>(name)->underMouse();
                    });
                },
                kPointerWaitMs));
        }
    }
    static bool LooksHovered(const QLabel* l) {
        return l->palette().color(QPalette::WindowText) == QColor(0, 0, 255) &&
               l->font().underline();
    }
    static bool LooksLeft(const QLabel* l) {
        return l->palette().color(QPalette::WindowText) == QColor(0, 0, 0) &&
               !l->font().underline();
    }

    std::array<TLabel*, 6> labels{};
};

// Down the column of links and off it again: each label gets its leave
// before the next gets its enter, so one at most is ever hovered.
TEST_F(LinkPanel, MovingAlongTheLinksHoversOneAtATime) {
    const QColor plain = Find<QLabel>("Label1")->palette().color(QPalette::WindowText);
    EXPECT_EQ(plain, window->palette().color(QPalette::WindowText));

    std::vector<std::string> events;
    for (TLabel* label : labels) {
        auto enter = label->OnMouseEnter;
        auto leave = label->OnMouseLeave;
        label->OnMouseEnter = [&, enter, label](TObject* sender) {
            for (TLabel* other : labels) {
                EXPECT_FALSE(other->Font().Style().Contains(fsUnderline))
                    << other->Name() << " still underlined when " << label->Name() << " is entered";
            }
            events.push_back("enter " + label->Name());
            enter(sender);
        };
        label->OnMouseLeave = [&events, leave, label](TObject* sender) {
            events.push_back("leave " + label->Name());
            leave(sender);
        };
    }

    std::vector<std::string> expected;
    for (std::size_t i = 0; i < kLabels.size(); ++i) {
        SCOPED_TRACE(kLabels[i]);
        PointAt(kLabels[i]);
        QLabel* l = Find<QLabel>(kLabels[i]);
        EXPECT_TRUE(LooksHovered(l));
        EXPECT_EQ(labels[i]->Font().Color(), clBlue);
        if (i > 0) {
            EXPECT_TRUE(LooksLeft(Find<QLabel>(kLabels[i - 1])));
            expected.push_back(std::string("leave ") + kLabels[i - 1]);
        }
        expected.push_back(std::string("enter ") + kLabels[i]);
    }
    PointAt(nullptr);
    expected.push_back("leave Label6");
    EXPECT_EQ(events, expected);
    for (std::size_t i = 0; i < kLabels.size(); ++i) {
        EXPECT_TRUE(LooksLeft(Find<QLabel>(kLabels[i]))) << kLabels[i];
        EXPECT_EQ(labels[i]->Font().Color(), clBlack);
        EXPECT_FALSE(labels[i]->Font().Style().Contains(fsUnderline));
    }
}

TEST_F(LinkPanel, HoverKeepsTheOtherStyleFlags) {
    Form1->Label3->Font().SetStyle({fsBold, fsItalic});
    QLabel* l = Find<QLabel>("Label3");
    PointAt("Label3");
    EXPECT_TRUE(LooksHovered(l));
    EXPECT_TRUE(l->font().bold() && l->font().italic());
    PointAt(nullptr);
    EXPECT_TRUE(LooksLeft(l));
    EXPECT_TRUE(l->font().bold() && l->font().italic());
    EXPECT_EQ(Form1->Label3->Font().Style(), (TFontStyles{fsBold, fsItalic}));
}

// Each click hands one request to the open operation and leaves the window
// as it was: choices, price and focus.
TEST_F(LinkPanel, EachClickOpensItsAddressOnceAndChangesNothingElse) {
    const char* const paths[] = {"/?ua=100530",
                                 "/?ua=100531",
                                 "/prices/kalvestro_poster_price.xls",
                                 "/prices/poster_catalog.pdf",
                                 "/?ua=39",
                                 "/?uid=00065958"};
    ASSERT_TRUE(ShopSite.starts_with("http://"));
    ASSERT_GT(ShopSite.size(), std::string_view("http://").size());

    std::vector<ShellRequest> requests;
    SetShellOpener([&requests](const ShellRequest& r) -> std::intptr_t {
        requests.push_back(r);
        return 2; // as when no program is registered: the window must not care
    });

    QTest::mouseClick(Buttons("RadioGroup1").at(3), Qt::LeftButton);
    QTest::mouseClick(Buttons("RadioGroup2").at(1), Qt::LeftButton);
    PriceBox()->setFocus();
    ASSERT_EQ(Price(), "225");

    for (std::size_t i = 0; i < kLabels.size(); ++i) {
        SCOPED_TRACE(kLabels[i]);
        requests.clear();
        QLabel* l = Find<QLabel>(kLabels[i]);
        QTest::mouseClick(l, Qt::LeftButton, Qt::NoModifier, l->rect().center());
        const ShellRequest expected{nullptr, "open", std::string(ShopSite) + paths[i],
                                    "",      "",     SW_SHOW};
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0], expected) << requests[0].File;

        EXPECT_EQ(Price(), "225");
        EXPECT_EQ(Form1->RadioGroup1->ItemIndex(), 3);
        EXPECT_EQ(Form1->RadioGroup2->ItemIndex(), 1);
        EXPECT_EQ(QApplication::focusWidget(), PriceBox());
    }
    QTest::keyClick(PriceBox(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), Buttons("RadioGroup1").at(3));
}

} // namespace
