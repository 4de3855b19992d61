// The stored layout on Qt's widgets: the widgets on screen carry every one of
// its settings.

#include "Unit1Layout.h"
#include "WindowTest.h"

#include <QCheckBox>
#include <QFontInfo>

#include <vector>

using namespace platform;
using Kind = layout::ControlKind;

namespace {

QString Q(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

QRect ToQRect(const TRect& r) {
    return {r.Left, r.Top, r.Width, r.Height};
}

// A font narrowed to fit a text into its place, which none is in Tahoma.
bool Narrowed(const QFont& font) {
    return font.stretch() != QFont::AnyStretch && font.stretch() != QFont::Unstretched;
}

// Every setting of the stored layout, read back from the widgets on screen.
TEST_F(CalculatorWindow, WidgetsCarryEverySettingOfTheStoredLayout) {
    const layout::Form& form = Unit1Layout;
    EXPECT_EQ(window->windowTitle(), Q(form.Caption));
    EXPECT_EQ(window->size(), QSize(form.ClientWidth, form.ClientHeight));

    for (const layout::Control& c : form.Controls) {
        SCOPED_TRACE(std::string(c.Name));
        QWidget* w = Find(std::string(c.Name).c_str());
        ASSERT_NE(w, nullptr);
        const QString parentName = c.Parent.empty() ? Q(form.Name) : Q(c.Parent);
        EXPECT_EQ(NameOf(w->parentWidget()), parentName.toStdString());
        if (c.Kind == Kind::Label) {
            // Fitted to its caption: in Tahoma as wide as stored, give or
            // take the rounding of the glyphs' widths.
            EXPECT_EQ(w->geometry(),
                      QRect(c.Bounds.Left, c.Bounds.Top, w->width(), c.Bounds.Height));
            EXPECT_NEAR(w->width(), c.Bounds.Width, 4);
        } else {
            EXPECT_EQ(w->geometry(), ToQRect(c.Bounds));
        }
        EXPECT_TRUE(w->isVisible());

        const QFontInfo font(w->font());
        EXPECT_EQ(font.family(), Q(form.Font.Name));
        EXPECT_EQ(font.pixelSize(), -form.Font.Height);
        EXPECT_FALSE(font.bold() || font.italic() || font.underline() || font.strikeOut());
        EXPECT_FALSE(Narrowed(w->font()));

        switch (c.Kind) {
        case Kind::RadioGroup: {
            // The caption keeps its spaces: they set the frame's line apart.
            EXPECT_EQ(qobject_cast<QGroupBox*>(w)->title(), Q(c.Caption));
            const QList<QRadioButton*> buttons = Buttons(std::string(c.Name).c_str());
            ASSERT_EQ(buttons.size(), static_cast<qsizetype>(c.Items.size()));
            for (qsizetype i = 0; i < buttons.size(); ++i) {
                EXPECT_EQ(buttons[i]->text(), Q(c.Items[static_cast<std::size_t>(i)]));
                EXPECT_EQ(buttons[i]->isChecked(), i == c.ItemIndex) << i;
                EXPECT_EQ(buttons[i]->font(), w->font()) << i;
            }
            break;
        }
        case Kind::GroupBox:
            EXPECT_EQ(qobject_cast<QGroupBox*>(w)->title(), Q(c.Caption));
            break;
        case Kind::CheckBox: {
            auto* box = qobject_cast<QCheckBox*>(w);
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->text(), Q(c.Caption));
            EXPECT_EQ(box->isChecked(), c.Checked);
            break;
        }
        case Kind::Label:
            EXPECT_EQ(qobject_cast<QLabel*>(w)->text(), Q(c.Caption));
            EXPECT_EQ(w->cursor().shape(),
                      c.Cursor == crHandPoint ? Qt::PointingHandCursor : Qt::ArrowCursor);
            break;
        case Kind::LabeledEdit: {
            auto* edit = qobject_cast<QLineEdit*>(w);
            EXPECT_EQ(edit->isReadOnly(), c.ReadOnly);
            auto* label = Find<QLabel>((std::string(c.Name) + ".EditLabel").c_str());
            ASSERT_NE(label, nullptr);
            EXPECT_EQ(label->text(), Q(c.EditLabelCaption));
            EXPECT_EQ(label->buddy(), edit);
            EXPECT_EQ(label->geometry(),
                      QRect(c.Bounds.Left, c.Bounds.Top - c.LabelSpacing - c.EditLabelHeight,
                            c.EditLabelWidth, c.EditLabelHeight));
            break;
        }
        }
    }
}

TEST_F(CalculatorWindow, HasAFixedSizeAMinimizeBoxAndNoMaximizeBox) {
    EXPECT_EQ(window->minimumSize(), QSize(317, 310));
    EXPECT_EQ(window->maximumSize(), QSize(317, 310));
    const Qt::WindowFlags flags = window->windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::WindowSystemMenuHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));

    window->resize(500, 400);
    EXPECT_EQ(window->size(), QSize(317, 310));
}

} // namespace
