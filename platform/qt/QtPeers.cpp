#include "QtPeers.h"

#include "Program.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QContextMenuEvent>
#include <QEnterEvent>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionButton>
#include <QStyleOptionFocusRect>
#include <QStyleOptionGroupBox>

#include <cmath>

namespace platform::qt {

bool ToKey(int qtKey, TKey& key) {
    switch (qtKey) {
    case Qt::Key_Up:
        key = TKey::Up;
        return true;
    case Qt::Key_Down:
        key = TKey::Down;
        return true;
    case Qt::Key_Left:
        key = TKey::Left;
        return true;
    case Qt::Key_Right:
        key = TKey::Right;
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        key = TKey::Enter;
        return true;
    case Qt::Key_Space:
        key = TKey::Space;
        return true;
    default:
        return false;
    }
}

QWidget* ParentWidget(const TControl& control) {
    return static_cast<QWidget*>(backend::ParentHandle(control));
}

namespace {

// Passes a key the controls act on to `control`; true when it did.
bool ReportKey(TControl& control, const QKeyEvent* event) {
    TKey key{};
    return ToKey(event->key(), key) &&
           control.KeyDown(key, event->modifiers().testFlag(Qt::ShiftModifier));
}

// A label that reports the mouse and keys to its control: enter, leave, a
// click released over it (the second press of a double click as a double
// click), Enter and Space. As a link it draws a focus rectangle while it has
// the focus.
class ControlLabel final : public QLabel {
public:
    ControlLabel(TControl& control, QWidget* parent) : QLabel(parent), control_(control) {}

    bool link = false;

protected:
    void enterEvent(QEnterEvent* event) override {
        QLabel::enterEvent(event);
        control_.MouseEnter();
    }
    void leaveEvent(QEvent* event) override {
        QLabel::leaveEvent(event);
        control_.MouseLeave();
    }
    void mousePressEvent(QMouseEvent* event) override {
        QLabel::mousePressEvent(event);
        secondPress_ = false;
    }
    void mouseDoubleClickEvent(QMouseEvent* event) override {
        QLabel::mouseDoubleClickEvent(event);
        secondPress_ = true;
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        QLabel::mouseReleaseEvent(event);
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
            if (secondPress_) {
                control_.DblClick();
            } else {
                control_.Click();
            }
        }
        secondPress_ = false;
    }
    void keyPressEvent(QKeyEvent* event) override {
        if (!ReportKey(control_, event)) {
            QLabel::keyPressEvent(event);
        }
    }
    // The text as QLabel draws plain text: a QLabel that takes the focus, as
    // a link does, would draw it through a rich-text document, at many
    // times the cost (the links were a good part of the window's first
    // paint).
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        drawFrame(&painter);
        style()->drawItemText(&painter, contentsRect(),
                              QStyle::visualAlignment(layoutDirection(), alignment()), palette(),
                              isEnabled(), text(), foregroundRole());
        if (link && hasFocus()) {
            QStyleOptionFocusRect option;
            option.initFrom(this);
            option.backgroundColor = palette().color(QPalette::Window);
            style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
        }
    }

private:
    friend class LabelAccessible;
    TControl& control_;
    bool secondPress_ = false;
};

// What assistive technology is told of a label: its text, and for a link
// that it is a link, which its press action opens exactly as a click does.
class LabelAccessible final : public QAccessibleWidget {
public:
    explicit LabelAccessible(ControlLabel* label)
        : QAccessibleWidget(label, QAccessible::StaticText) {}

    QAccessible::Role role() const override {
        return Label()->link ? QAccessible::Link : QAccessible::StaticText;
    }
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name && Label()->accessibleName().isEmpty()) {
            return Label()->text();
        }
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.linked = Label()->link;
        return s;
    }
    QStringList actionNames() const override {
        QStringList names = QAccessibleWidget::actionNames();
        if (Label()->link) {
            names.prepend(pressAction());
        }
        return names;
    }
    void doAction(const QString& name) override {
        if (Label()->link && name == pressAction()) {
            Label()->control_.Click();
        } else {
            QAccessibleWidget::doAction(name);
        }
    }

private:
    ControlLabel* Label() const { return static_cast<ControlLabel*>(widget()); }
};

// A single-line edit box. A read-only one offers in its context menu what
// applies to it, in the program's words and the window's font: copying
// (when something is selected) and selecting all (when not all is).
class EditBox final : public QLineEdit {
public:
    using QLineEdit::QLineEdit;

    // Where a character is drawn, in the box's coordinates: the caret's place
    // (which takes in the margins, the alignment and the scrolling) moved by
    // the width of the text between the caret and the character.
    QRect CharacterRect(int offset) const {
        const QString all = text();
        if (offset < 0 || offset >= all.size()) {
            return {};
        }
        const QFontMetrics metrics(font());
        const QRect caret = cursorRect();
        const int x = caret.center().x() + metrics.horizontalAdvance(all.left(offset)) -
                      metrics.horizontalAdvance(all.left(cursorPosition()));
        return {x, caret.top(), metrics.horizontalAdvance(all.mid(offset, 1)), caret.height()};
    }

protected:
    void contextMenuEvent(QContextMenuEvent* event) override {
        if (!isReadOnly()) {
            QLineEdit::contextMenuEvent(event);
            return;
        }
        auto* menu = new QMenu(this);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->setFont(font());
        const ProgramFacts& facts = Program();
        QAction* copyAction = menu->addAction(ToQString(String(facts.CopyCommand)));
        copyAction->setEnabled(hasSelectedText() && echoMode() == QLineEdit::Normal);
        connect(copyAction, &QAction::triggered, this, &QLineEdit::copy);
        menu->addSeparator();
        QAction* selectAllAction = menu->addAction(ToQString(String(facts.SelectAllCommand)));
        selectAllAction->setEnabled(!text().isEmpty() && selectedText() != text());
        connect(selectAllAction, &QAction::triggered, this, &QLineEdit::selectAll);
        menu->popup(event->globalPos());
    }
};

// What assistive technology is told of an edit box, in place of Qt's own
// account, two of whose answers lose the price (Qt 6.4 and 6.8 alike):
// - its text attributes come as an empty run at each offset. Orca 43 reads
//   a line as the runs that cover it, joined while their language stays the
//   same: from the first run's start to the last one's end, one character
//   short of the line's (the box holding 275 is read "27").
// - the word or sentence at the end of the text is searched for without
//   end: the program stops answering at all.
// Here the box's text is one run without attributes, its one line is the
// whole text at any offset, the end included, and the word or sentence at
// the end is the last one. Everything else is answered as Qt answers for a
// line edit, less what only a password box needs: this box never hides
// what it holds.
class EditAccessible final : public QAccessibleWidget,
                             public QAccessibleTextInterface,
                             public QAccessibleEditableTextInterface {
public:
    explicit EditAccessible(EditBox* box) : QAccessibleWidget(box, QAccessible::EditableText) {}

    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::TextInterface) {
            return static_cast<QAccessibleTextInterface*>(this);
        }
        if (t == QAccessible::EditableTextInterface) {
            return static_cast<QAccessibleEditableTextInterface*>(this);
        }
        return QAccessibleWidget::interface_cast(t);
    }
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value) {
            return Box()->text();
        }
        return QAccessibleWidget::text(t);
    }
    // A read-only box shows what the window computed: no one else sets it.
    void setText(QAccessible::Text t, const QString& text) override {
        if (t == QAccessible::Value) {
            if (!Box()->isReadOnly()) {
                Box()->setText(text);
            }
        } else {
            QAccessibleWidget::setText(t, text);
        }
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.readOnly = Box()->isReadOnly();
        s.editable = !s.readOnly;
        s.selectableText = true;
        return s;
    }

    // The text.
    QString text(int startOffset, int endOffset) const override {
        return startOffset <= endOffset ? Box()->text().mid(startOffset, endOffset - startOffset)
                                        : QString();
    }
    int characterCount() const override { return static_cast<int>(Box()->text().size()); }
    QString attributes(int, int* startOffset, int* endOffset) const override {
        *startOffset = 0;
        *endOffset = characterCount();
        return {};
    }
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                         int* endOffset) const override {
        offset = Offset(offset);
        const int count = characterCount();
        if (boundary == QAccessible::LineBoundary || boundary == QAccessible::ParagraphBoundary) {
            if (offset < 0 || offset > count) {
                *startOffset = *endOffset = -1;
                return {};
            }
            *startOffset = 0;
            *endOffset = count;
            return Box()->text();
        }
        // At the end, the word or sentence of the last character.
        if (offset == count && count > 0 && boundary != QAccessible::CharBoundary) {
            offset = count - 1;
        }
        return QAccessibleTextInterface::textAtOffset(offset, boundary, startOffset, endOffset);
    }
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                             int* endOffset) const override {
        return QAccessibleTextInterface::textBeforeOffset(Offset(offset), boundary, startOffset,
                                                          endOffset);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                            int* endOffset) const override {
        return QAccessibleTextInterface::textAfterOffset(Offset(offset), boundary, startOffset,
                                                         endOffset);
    }

    // The caret and the selection.
    int cursorPosition() const override { return Box()->cursorPosition(); }
    void setCursorPosition(int position) override { Box()->setCursorPosition(position); }
    int selectionCount() const override { return Box()->hasSelectedText() ? 1 : 0; }
    void selection(int index, int* startOffset, int* endOffset) const override {
        *startOffset = *endOffset = 0;
        if (index == 0 && Box()->hasSelectedText()) {
            *startOffset = Box()->selectionStart();
            *endOffset = *startOffset + Box()->selectionLength();
        }
    }
    void setSelection(int index, int startOffset, int endOffset) override {
        if (index == 0) {
            Box()->setSelection(startOffset, endOffset - startOffset);
        }
    }
    void addSelection(int startOffset, int endOffset) override {
        setSelection(0, startOffset, endOffset);
    }
    void removeSelection(int index) override {
        if (index == 0) {
            Box()->deselect();
        }
    }

    // Where the text is on the screen.
    QRect characterRect(int offset) const override {
        const QRect rect = Box()->CharacterRect(offset);
        return rect.isNull() ? rect : rect.translated(Box()->mapToGlobal(QPoint(0, 0)));
    }
    int offsetAtPoint(const QPoint& point) const override {
        return Box()->cursorPositionAt(Box()->mapFromGlobal(point));
    }
    void scrollToSubstring(int startIndex, int endIndex) override {
        Box()->setCursorPosition(endIndex);
        Box()->setCursorPosition(startIndex);
    }

    // Editing, where the box allows it.
    void deleteText(int startOffset, int endOffset) override {
        replaceText(startOffset, endOffset, {});
    }
    void insertText(int offset, const QString& text) override { replaceText(offset, offset, text); }
    void replaceText(int startOffset, int endOffset, const QString& text) override {
        if (!Box()->isReadOnly() && 0 <= startOffset && startOffset <= endOffset) {
            Box()->setText(Box()->text().replace(startOffset, endOffset - startOffset, text));
        }
    }

private:
    EditBox* Box() const { return static_cast<EditBox*>(widget()); }
    // Qt's offsets: -1 is the end of the text, -2 the caret.
    int Offset(int offset) const {
        if (offset == -1) {
            return characterCount();
        }
        return offset == -2 ? cursorPosition() : offset;
    }
};

// What a button's accessible interface asks of it, whatever its style.
class ReportingButton {
public:
    virtual QAbstractButton& Button() = 0;
    virtual QAccessible::Role Role() const = 0;
    // Where the style draws the mark and the caption (a push button: its
    // bevel), in the button's coordinates.
    virtual QRect MarkAndCaption() const = 0;

protected:
    ~ReportingButton() = default;
};

// How the style draws each kind of button, and what screen readers meet.
template <typename W> struct ButtonKind;
template <> struct ButtonKind<QRadioButton> {
    static constexpr QStyle::SubElement kDrawn = QStyle::SE_RadioButtonClickRect;
    static constexpr QAccessible::Role kRole = QAccessible::RadioButton;
};
template <> struct ButtonKind<QCheckBox> {
    static constexpr QStyle::SubElement kDrawn = QStyle::SE_CheckBoxClickRect;
    static constexpr QAccessible::Role kRole = QAccessible::CheckBox;
};
template <> struct ButtonKind<QPushButton> {
    static constexpr QStyle::SubElement kDrawn = QStyle::SE_PushButtonBevel;
    static constexpr QAccessible::Role kRole = QAccessible::Button;
};

// A button that leaves its check to its control: its whole place reacts
// to the mouse, and a click (or Space, or a screen reader's action) is
// reported without checking or clearing it, as Qt's own click would have.
// A radio button is not auto-exclusive either: checking it leaves its
// siblings as they are, and the one checked can be cleared. The keys the
// controls act on go to the control first (the arrows to a radio group,
// which would otherwise move the focus Qt's way).
template <typename W> class ControlButton final : public W, public ReportingButton {
public:
    ControlButton(TButtonControl& control, QWidget* parent) : W(parent), control_(control) {
        this->setAutoExclusive(false);
        QObject::connect(this, &QAbstractButton::clicked, this, [this] { control_.Click(); });
    }

    QAbstractButton& Button() override { return *this; }
    QAccessible::Role Role() const override { return ButtonKind<W>::kRole; }
    QRect MarkAndCaption() const override {
        QStyleOptionButton option;
        this->initStyleOption(&option);
        return this->style()->subElementRect(ButtonKind<W>::kDrawn, &option, this);
    }

protected:
    bool hitButton(const QPoint& pos) const override { return this->rect().contains(pos); }
    void nextCheckState() override {}
    void keyPressEvent(QKeyEvent* event) override {
        if (!ReportKey(control_, event)) {
            W::keyPressEvent(event);
        }
    }

private:
    TButtonControl& control_;
};

// The caption as a screen reader says it: without the marker of its
// shortcut letter, and a doubled marker as one.
QString WithoutMnemonic(const QString& caption) {
    QString text;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == u'&' && i + 1 < caption.size()) {
            ++i;
        }
        text += caption[i];
    }
    return text;
}

// What assistive technology is told of a button. Qt gives a radio button's
// account only to an auto-exclusive one (any other checkable button is
// announced as a check box), and its toggle action on a check box checks
// it behind its control's back. Here the role is the button's style, and
// the one action (toggle for a radio button or a check box, press for a
// push button) is a click; the control decides the rest.
class ButtonAccessible final : public QAccessibleWidget {
public:
    explicit ButtonAccessible(ReportingButton& button)
        : QAccessibleWidget(&button.Button(), button.Role()), button_(button) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name && Widget().accessibleName().isEmpty()) {
            return WithoutMnemonic(Widget().text());
        }
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.checkable = Widget().isCheckable();
        s.checked = Widget().isChecked();
        s.pressed = Widget().isDown();
        return s;
    }
    QRect rect() const override {
        if (!Widget().isVisible()) {
            return {};
        }
        return button_.MarkAndCaption().translated(Widget().mapToGlobal(QPoint(0, 0)));
    }
    QStringList actionNames() const override {
        QStringList names = QAccessibleWidget::actionNames();
        if (Widget().isEnabled()) {
            names.prepend(Action());
        }
        return names;
    }
    void doAction(const QString& name) override {
        if (name == Action()) {
            if (Widget().isEnabled()) {
                Widget().click();
            }
        } else {
            QAccessibleWidget::doAction(name);
        }
    }

private:
    QAbstractButton& Widget() const { return button_.Button(); }
    QString Action() const { return Widget().isCheckable() ? toggleAction() : pressAction(); }
    ReportingButton& button_;
};

QAccessibleInterface* ControlAccessibleFactory(const QString&, QObject* object) {
    if (auto* label = dynamic_cast<ControlLabel*>(object)) {
        return new LabelAccessible(label);
    }
    if (auto* box = dynamic_cast<EditBox*>(object)) {
        return new EditAccessible(box);
    }
    if (auto* button = dynamic_cast<ReportingButton*>(object)) {
        return new ButtonAccessible(*button);
    }
    return nullptr;
}

// Qt asks the factory for every object's interface; it is installed once,
// by the first control that needs it.
void InstallAccessibleFactory() {
    static const bool installed = (QAccessible::installFactory(ControlAccessibleFactory), true);
    (void)installed;
}

} // namespace

LabelPeer::LabelPeer(TLabel& control)
    : WidgetPeer(new ControlLabel(control, ParentWidget(control))) {
    InstallAccessibleFactory();
    Native()->setTextFormat(Qt::PlainText);
}

void LabelPeer::SetFont(const TFontData& font) {
    WidgetPeer::SetFont(font);
    QPalette palette = Native()->palette();
    palette.setColor(QPalette::WindowText, ToQColor(font.Color));
    Native()->setPalette(palette);
}

void LabelPeer::SetLink(bool link, const String&) {
    static_cast<ControlLabel*>(Native())->link = link;
    // Reached with Tab; a click opens the link without taking the focus.
    Native()->setFocusPolicy(link ? Qt::TabFocus : Qt::NoFocus);
}

TSize LabelPeer::TextExtent(const String& text) const {
    const QFontMetricsF metrics(Native()->font());
    return {static_cast<int>(std::ceil(metrics.horizontalAdvance(ToQString(text)))),
            static_cast<int>(std::ceil(metrics.height()))};
}

FramePeer::FramePeer(TGroupBox& control) : WidgetPeer(new QGroupBox(ParentWidget(control))) {}

// Its name for screen readers is the caption without the padding spaces.
void FramePeer::SetCaption(const String& caption) {
    Native()->setTitle(ToQString(caption));
    Native()->setAccessibleName(ToQString(caption).trimmed());
}

// Where the style draws the caption ends, in the frame's font.
int FramePeer::CaptionExtent() const {
    QStyleOptionGroupBox option;
    option.initFrom(Native());
    option.text = Native()->title();
    option.textAlignment = Native()->alignment();
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    const QRect caption = Native()->style()->subControlRect(QStyle::CC_GroupBox, &option,
                                                            QStyle::SC_GroupBoxLabel, Native());
    return caption.x() + caption.width();
}

int FramePeer::CaptionHeight() const {
    return static_cast<int>(std::ceil(QFontMetricsF(Native()->font()).height()));
}

template <typename W>
ButtonPeer<W>::ButtonPeer(TButtonControl& control)
    : WidgetPeer<backend::ButtonPeer, W>(new ControlButton<W>(control, ParentWidget(control))) {
    InstallAccessibleFactory();
    // Made in a window already on the screen, it shows as the rest do.
    W* button = this->Native();
    if (button->parentWidget() != nullptr && button->parentWidget()->isVisible()) {
        button->show();
    }
}

// The focus order stops at the tab stop alone; a click still focuses the
// others.
template <typename W> void ButtonPeer<W>::SetTabStop(bool tabStop) {
    this->Native()->setFocusPolicy(tabStop ? Qt::StrongFocus : Qt::ClickFocus);
}

template class ButtonPeer<QRadioButton>;
template class ButtonPeer<QCheckBox>;
template class ButtonPeer<QPushButton>;

EditPeer::EditPeer(TLabeledEdit& control) : WidgetPeer(new EditBox(ParentWidget(control))) {
    InstallAccessibleFactory();
    // Screen readers name the box after its caption label.
    if (auto* label =
            qobject_cast<QLabel*>(static_cast<QWidget*>(control.EditLabel().Peer().Handle()))) {
        label->setBuddy(Native());
    }
}

} // namespace platform::qt

namespace platform::backend {

std::unique_ptr<LabelPeer> CreatePeer(TLabel& label) {
    return std::make_unique<qt::LabelPeer>(label);
}
std::unique_ptr<FramePeer> CreatePeer(TGroupBox& box) {
    return std::make_unique<qt::FramePeer>(box);
}
std::unique_ptr<ButtonPeer> CreatePeer(TButtonControl& button) {
    switch (button.Style()) {
    case TButtonStyle::Radio:
        return std::make_unique<qt::ButtonPeer<QRadioButton>>(button);
    case TButtonStyle::Check:
        return std::make_unique<qt::ButtonPeer<QCheckBox>>(button);
    case TButtonStyle::Push:
        break;
    }
    return std::make_unique<qt::ButtonPeer<QPushButton>>(button);
}
std::unique_ptr<EditPeer> CreatePeer(TLabeledEdit& edit) {
    return std::make_unique<qt::EditPeer>(edit);
}

} // namespace platform::backend
