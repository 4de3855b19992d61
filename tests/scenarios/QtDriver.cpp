// The scenarios' driver on Qt's widgets: real mouse and key events sent to
// the widgets the Qt backend made, and the screen read from those widgets;
// what a screen reader hears, as Qt hands it to the platform's
// accessibility layer; and the window's frame, on X11 from the hints the
// window carries for the window manager, elsewhere from what Qt tells the
// platform.

#include "Driver.h"
#include "QtX11.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionFrame>
#include <QStyleOptionGroupBox>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <QtGui/private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

#include <xcb/xcb.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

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

// What the window said, as it reached the platform: an announcement's
// text (Qt 6.8 on), or the notification a screen reader is told was shown
// (before), whose name it reads when it comes to speak it.
struct Said {
    QString text;
    QAccessible::Id notification = 0; // none: the text is all
};
std::vector<Said>* heard = nullptr;
QAccessible::UpdateHandler nextHandler = nullptr;

void Hear(QAccessibleEvent* event) {
    if (heard != nullptr) {
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
        if (event->type() == QAccessible::Announcement) {
            heard->push_back({static_cast<QAccessibleAnnouncementEvent*>(event)->message()});
        }
#endif
        QAccessibleInterface* source = event->accessibleInterface();
        if (event->type() == QAccessible::ObjectShow && source != nullptr &&
            source->role() == QAccessible::Notification) {
            heard->push_back({{}, QAccessible::uniqueId(source)});
        }
    }
    if (nextHandler != nullptr) {
        nextHandler(event);
    }
}

// Qt says nothing to the platform until assistive technology asks for it,
// and offers no public way to ask: on X11 a screen reader asks over the
// accessibility bus, which the tests have not; the offscreen platform has
// no bus to ask over. So the driver turns it on as a screen reader's
// arrival does, through the platform's own switch.
void SetAccessibilityActive(bool active) {
    if (QPlatformIntegration* platform = QGuiApplicationPrivate::platformIntegration()) {
        if (QPlatformAccessibility* accessibility = platform->accessibility()) {
            accessibility->setActive(active);
        }
    }
}

// The window-manager hints of an X11 window, read over the backend's
// connection; nothing on any other platform.
class X11Hints {
public:
    explicit X11Hints(const QWidget* window)
        : connection_(platform::qt::X11Connection()),
          window_(connection_ != nullptr ? static_cast<xcb_window_t>(window->winId())
                                         : xcb_window_t{XCB_WINDOW_NONE}) {}
    bool Available() const { return connection_ != nullptr; }

    // A property's 32-bit values, of whatever type it was written with.
    std::vector<std::uint32_t> Property(const char* name) const {
        std::vector<std::uint32_t> values;
        xcb_get_property_reply_t* reply = xcb_get_property_reply(
            connection_,
            xcb_get_property(connection_, 0, window_, Atom(name), XCB_GET_PROPERTY_TYPE_ANY, 0, 64),
            nullptr);
        if (reply != nullptr && reply->format == 32) {
            const auto* data = static_cast<const std::uint32_t*>(xcb_get_property_value(reply));
            values.assign(data, data + xcb_get_property_value_length(reply) / 4);
        }
        std::free(reply);
        return values;
    }
    static xcb_atom_t Atom(const char* name) { return platform::qt::X11Atom(name); }

private:
    xcb_connection_t* connection_;
    xcb_window_t window_;
};

// The frame a window manager gives an X11 window: its Motif hints (flags,
// functions, decorations; a first bit of either set means all but those
// named), its size hints (a minimum equal to the maximum fixes the size)
// and its type.
TWindowFrame X11Frame(const X11Hints& x11) {
    enum : std::uint32_t {
        kHintFunctions = 1,
        kHintDecorations = 2,
        kAll = 1,
        kFunctionResize = 2,
        kFunctionMinimize = 8,
        kFunctionMaximize = 16,
        kFunctionClose = 32,
        kDecorTitle = 8,
        kDecorMinimize = 32,
        kDecorMaximize = 64,
    };
    std::uint32_t functions = ~0U;
    std::uint32_t decorations = ~0U;
    if (const auto motif = x11.Property("_MOTIF_WM_HINTS"); motif.size() >= 3) {
        const auto given = [](std::uint32_t bits) { return bits & kAll ? ~bits : bits; };
        functions = motif[0] & kHintFunctions ? given(motif[1]) : functions;
        decorations = motif[0] & kHintDecorations ? given(motif[2]) : decorations;
    }
    // WM_SIZE_HINTS: flags (16 a minimum size, 32 a maximum), then x, y,
    // width, height, and from the sixth the minimum and the maximum.
    bool fixed = false;
    if (const auto size = x11.Property("WM_NORMAL_HINTS"); size.size() >= 9) {
        fixed = (size[0] & 48) == 48 && size[5] == size[7] && size[6] == size[8];
    }
    const auto type = x11.Property("_NET_WM_WINDOW_TYPE");
    TWindowFrame frame;
    frame.Titled = (decorations & kDecorTitle) != 0;
    frame.DialogFrame = !type.empty() && type[0] == x11.Atom("_NET_WM_WINDOW_TYPE_DIALOG");
    frame.Resizable = !fixed && (functions & kFunctionResize) != 0;
    frame.SystemMenu = (functions & kFunctionClose) != 0;
    frame.MinimizeBox = (functions & kFunctionMinimize) != 0 && (decorations & kDecorMinimize) != 0;
    frame.MaximizeBox = (functions & kFunctionMaximize) != 0 && (decorations & kDecorMaximize) != 0;
    return frame;
}

// The frame Qt asks the platform for: the native window's flags and size
// limits.
TWindowFrame QtFrame(const QWindow& window) {
    const Qt::WindowFlags flags = window.flags();
    TWindowFrame frame;
    frame.Titled =
        !flags.testFlag(Qt::FramelessWindowHint) &&
        (!flags.testFlag(Qt::CustomizeWindowHint) || flags.testFlag(Qt::WindowTitleHint));
    frame.DialogFrame = window.type() == Qt::Dialog;
    frame.Resizable = window.minimumSize() != window.maximumSize();
    frame.SystemMenu = flags.testFlag(Qt::WindowSystemMenuHint);
    frame.MinimizeBox = flags.testFlag(Qt::WindowMinimizeButtonHint);
    frame.MaximizeBox = flags.testFlag(Qt::WindowMaximizeButtonHint);
    return frame;
}

TRect ToRect(const QRect& r) {
    return {r.x(), r.y(), r.width(), r.height()};
}

// Where the style draws a frame's caption, in the frame's coordinates.
QRect CaptionRect(const QGroupBox& box) {
    QStyleOptionGroupBox option;
    option.initFrom(&box);
    option.text = box.title();
    option.textAlignment = box.alignment();
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    return box.style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel,
                                       &box);
}

// Where a widget's text stands and the room it has, as its style lays it
// out, measured in the widget's font, in the widget's own coordinates.
Driver::TextPlace TextIn(const QWidget& w) {
    const QFontMetrics metrics = w.fontMetrics();
    const auto place = [](const QRect& r) { return TRect{r.x(), r.y(), r.width(), r.height()}; };
    if (const auto* box = qobject_cast<const QGroupBox*>(&w)) {
        const QRect caption = CaptionRect(*box);
        const int needed = metrics.horizontalAdvance(box->title());
        return {place(caption.adjusted(0, 0, std::max(0, needed - caption.width()), 0)),
                place(box->rect())};
    }
    if (const auto* button = qobject_cast<const QAbstractButton*>(&w)) {
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        const QRect room = button->style()->subElementRect(qobject_cast<const QCheckBox*>(button)
                                                               ? QStyle::SE_CheckBoxContents
                                                               : QStyle::SE_RadioButtonContents,
                                                           &option, button);
        return {place(metrics.boundingRect(room, Qt::AlignLeft | Qt::AlignVCenter, button->text())),
                place(room)};
    }
    if (const auto* label = qobject_cast<const QLabel*>(&w)) {
        const QRect room = label->contentsRect();
        return {
            place(metrics.boundingRect(room, static_cast<int>(label->alignment()), label->text())),
            place(room)};
    }
    if (const auto* edit = qobject_cast<const QLineEdit*>(&w)) {
        // Inside the frame, less Qt's own margin on either side.
        QStyleOptionFrame option;
        option.initFrom(edit);
        option.lineWidth = edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit);
        constexpr int kHorizontalMargin = 2;
        const QRect room = edit->style()
                               ->subElementRect(QStyle::SE_LineEditContents, &option, edit)
                               .adjusted(kHorizontalMargin, 0, -kHorizontalMargin, 0);
        const int height = metrics.height();
        return {{room.x(), room.y() + (room.height() - height) / 2,
                 metrics.horizontalAdvance(edit->text()), height},
                place(room)};
    }
    return {};
}

class QtDriver final : public Driver {
public:
    QtDriver() {
        heard = &said_;
        nextHandler = QAccessible::installUpdateHandler(Hear);
        SetAccessibilityActive(true);
    }
    ~QtDriver() override {
        SetAccessibilityActive(false);
        QAccessible::installUpdateHandler(nextHandler);
        nextHandler = nullptr;
        heard = nullptr;
    }

    void Show(TForm& form) override {
        form_ = &form;
        said_.clear();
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
    // In the screen's pixels: a window Qt scaled on its own would show
    // more of them than the density rule gave it.
    TSize ClientSize(const TForm& form) override {
        const QWidget* window = WidgetOf(form);
        const QSize s = window->size() * window->devicePixelRatioF();
        return {s.width(), s.height()};
    }
    TRect PlaceOf(const TControl& control) override {
        const QWidget* w = WidgetOf(control);
        const QPoint at = w->mapTo(w->window(), QPoint(0, 0));
        return {at.x(), at.y(), w->width(), w->height()};
    }
    TextPlace TextOf(const TControl& control) override {
        const QWidget* w = WidgetOf(control);
        const QPoint at = w->mapTo(w->window(), QPoint(0, 0));
        TextPlace text = TextIn(*w);
        for (TRect* r : {&text.Text, &text.Room}) {
            r->Left += at.x();
            r->Top += at.y();
        }
        return text;
    }

    // A notification's name as a reader would read it now: a notification
    // already gone is said without one.
    std::vector<String> Announced() override {
        std::vector<String> texts;
        for (const Said& said : said_) {
            QString text = said.text;
            if (said.notification != 0) {
                QAccessibleInterface* shown = QAccessible::accessibleInterface(said.notification);
                text = shown != nullptr ? shown->text(QAccessible::Name) : QString();
            }
            texts.push_back(text.toStdString());
        }
        return texts;
    }
    TWindowFrame FrameOf(const TForm& form) override {
        const QWidget* window = WidgetOf(form);
        const X11Hints x11(window);
        return x11.Available() ? X11Frame(x11) : QtFrame(*window->windowHandle());
    }
    TRect OuterRect(const TForm& form) override { return ToRect(WidgetOf(form)->frameGeometry()); }
    TRect WorkArea(const TForm& form) override {
        return ToRect(WidgetOf(form)->screen()->availableGeometry());
    }

private:
    std::vector<Said> said_;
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
