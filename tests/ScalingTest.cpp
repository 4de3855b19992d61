// The window at the screen's pixel density: ctest runs these at 96, 144 and
// 192 dots per inch (QT_FONT_DPI), where Qt scales every widget by the same
// device pixel ratio. Each control keeps its stored place, and every caption
// and item fits inside its control, measured with the font's own metrics.

#include "Unit1Layout.h"
#include "WindowTest.h"

#include <QFontMetrics>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QStyleOptionGroupBox>

#include <cstdlib>

using namespace platform;

namespace {

int ScreenDpi() {
    const char* dpi = std::getenv("QT_FONT_DPI");
    return dpi != nullptr ? std::atoi(dpi) : 96;
}

using Scaling = CalculatorWindow;

TEST_F(Scaling, EveryControlKeepsItsPlaceRelativeToTheOthers) {
    EXPECT_DOUBLE_EQ(window->devicePixelRatioF(), ScreenDpi() / 96.0);
    EXPECT_EQ(window->size(), QSize(317, 310));
    for (const layout::Control& c : Unit1Layout.Controls) {
        const TRect& b = c.Bounds;
        const QWidget* w = Find(std::string(c.Name).c_str());
        // Labels are fitted to their captions (below); their place is stored.
        const int width = c.Kind == layout::ControlKind::Label ? w->width() : b.Width;
        EXPECT_EQ(w->geometry(), QRect(b.Left, b.Top, width, b.Height)) << c.Name;
    }
}

// Where the style draws a frame's caption.
QRect CaptionRect(QGroupBox* box) {
    QStyleOptionGroupBox option;
    option.initFrom(box);
    option.text = box->title();
    option.textAlignment = box->alignment();
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    return box->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel,
                                        box);
}

// Where a line edit draws its text: inside its frame, less Qt's own margin.
QRect TextArea(QLineEdit* edit) {
    QStyleOptionFrame option;
    option.initFrom(edit);
    option.lineWidth = edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit);
    const QRect r = edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit);
    constexpr int kHorizontalMargin = 2;
    return r.adjusted(kHorizontalMargin, 0, -kHorizontalMargin, 0);
}

TEST_F(Scaling, NoCaptionOrItemIsClippedByItsControl) {
    for (const char* name : {"RadioGroup1", "RadioGroup2", "GroupBox1"}) {
        SCOPED_TRACE(name);
        auto* box = Find<QGroupBox>(name);
        const QRect caption = CaptionRect(box);
        EXPECT_GE(caption.width(), box->fontMetrics().horizontalAdvance(box->title()));
        EXPECT_TRUE(box->rect().contains(caption)) << caption.x() << "," << caption.y() << " "
                                                   << caption.width() << "x" << caption.height();
        // Whatever the frame holds sits inside it, below the caption.
        for (QWidget* child : box->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            EXPECT_TRUE(box->contentsRect().contains(child->geometry()))
                << child->objectName().toStdString();
            EXPECT_GE(child->y(), caption.bottom()) << child->objectName().toStdString();
        }
        for (QRadioButton* b : box->findChildren<QRadioButton*>()) {
            EXPECT_LE(b->sizeHint().width(), b->width()) << b->text().toStdString();
            EXPECT_LE(b->sizeHint().height(), b->height()) << b->text().toStdString();
        }
    }

    for (const char* name :
         {"Label1", "Label2", "Label3", "Label4", "Label5", "Label6", "LabeledEdit1.EditLabel"}) {
        auto* label = Find<QLabel>(name);
        const QFontMetrics metrics = label->fontMetrics();
        EXPECT_LE(metrics.horizontalAdvance(label->text()), label->width()) << name;
        EXPECT_LE(metrics.height(), label->height()) << name;
    }

    // The widest texts the price box can show.
    QLineEdit* box = PriceBox();
    const QRect area = TextArea(box);
    for (const char* text : {"НЕТ", "1700", "1450"}) {
        EXPECT_LE(box->fontMetrics().horizontalAdvance(QString::fromUtf8(text)), area.width())
            << text;
    }
    EXPECT_LE(box->fontMetrics().height(), area.height());
}

} // namespace
