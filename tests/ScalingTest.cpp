// The window at the screen's pixel density: ctest runs these at 96, 144 and
// 192 dots per inch (--dpi), on a screen wide enough for the designed
// layout. The density rule alone sizes the window, in the screen's pixels,
// with no scaling of Qt's own on top: the same window as on Windows. Each
// control keeps its stored place in those proportions, and every caption
// and item fits inside its control, measured with the font's own metrics;
// ctest measures the texts in two wider fonts as well.

#include "Driver.h"
#include "Unit1Layout.h"
#include "WindowTest.h"

#include <QFontMetrics>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QStyleOptionGroupBox>

using namespace platform;

namespace {

using Scaling = CalculatorWindow;

// Tahoma's line is 13, 21 and 27 pixels high at 11, 17 and 22 pixels: the
// sizes follow 21/13 and 27/13, as the Windows program's do.
TEST_F(Scaling, EveryControlKeepsItsPlaceRelativeToTheOthers) {
    const int dpi = scenarios::Density();
    const QSize expected = dpi == 192   ? QSize(658, 644)
                           : dpi == 144 ? QSize(512, 501)
                                        : QSize(317, 310);
    EXPECT_DOUBLE_EQ(window->devicePixelRatioF(), 1.0);
    EXPECT_EQ(window->size(), expected);
    const platform::Scaling& scale = Form1->Scale();
    for (const layout::Control& c : Unit1Layout.Controls) {
        const TRect b = scale.Rect(c.Bounds);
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

// Whatever a frame holds sits inside it, below the caption.
TEST_F(Scaling, EveryFrameHoldsItsControlsBelowItsCaption) {
    for (const char* name : {"RadioGroup1", "RadioGroup2", "GroupBox1"}) {
        SCOPED_TRACE(name);
        auto* box = Find<QGroupBox>(name);
        const QRect caption = CaptionRect(box);
        for (QWidget* child : box->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            EXPECT_TRUE(box->contentsRect().contains(child->geometry()))
                << child->objectName().toStdString();
            EXPECT_GE(child->y(), caption.bottom()) << child->objectName().toStdString();
        }
    }
}

// Also run in fonts wider than Tahoma at 11 pixels: Tahoma under full
// hinting, and the desktop's substitute where there is no Tahoma.
TEST_F(Scaling, NoCaptionOrItemIsClippedByItsControl) {
    for (const char* name : {"RadioGroup1", "RadioGroup2", "GroupBox1"}) {
        SCOPED_TRACE(name);
        auto* box = Find<QGroupBox>(name);
        const QRect caption = CaptionRect(box);
        EXPECT_GE(caption.width(), box->fontMetrics().horizontalAdvance(box->title()));
        EXPECT_TRUE(box->rect().contains(caption)) << caption.x() << "," << caption.y() << " "
                                                   << caption.width() << "x" << caption.height();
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
        EXPECT_LE(label->x() + label->width(), label->parentWidget()->width()) << name;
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
