// The form: a top-level Qt window whose client area holds the controls.

#include "Forms.h"
#include "QtPeers.h"
#include "QtSession.h"
#include "QtX11.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QRawFont>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <chrono>
#include <cmath>
#include <deque>
#include <utility>

namespace platform::qt {

namespace {

// The height of a line of text as Windows gives it for a font sized by its
// em (a negative height): the em times the font's Windows ascent and descent
// over its units per em. Qt's own line height for the same font follows
// other tables and hinting (Tahoma at 11 pixels: 11 in Qt, 13 on Windows),
// and the density rule must see the same number on every system.
int LineHeight(const QFont& font) {
    const QRawFont raw = QRawFont::fromFont(font);
    const QByteArray os2 = raw.fontTable("OS/2");
    const auto u16 = [&os2](int at) {
        return (static_cast<unsigned char>(os2[at]) << 8) | static_cast<unsigned char>(os2[at + 1]);
    };
    constexpr int kWinDescentEnd = 78; // usWinAscent at 74, usWinDescent at 76
    if (raw.isValid() && os2.size() >= kWinDescentEnd && raw.unitsPerEm() > 0) {
        const double em = font.pixelSize() > 0 ? font.pixelSize() : QFontMetricsF(font).height();
        return static_cast<int>(std::lround(em * (u16(74) + u16(76)) / raw.unitsPerEm()));
    }
    return static_cast<int>(std::ceil(QFontMetricsF(font).height()));
}

#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
// One thing the window says to a screen reader, where Qt has no way to
// announce: a notification, never shown, whose only use is the event that
// tells the reader it appeared. Debian 12's Orca speaks a notification as it
// shows, by its name, wherever the focus is; it says nothing for a changed
// name or text of a control that lacks the focus. Every announcement is a
// new object: a reader keeps the names of the objects it has met, and a name
// changed in place could be read from that store, stale.
class Announcement final : public QAccessibleObject {
public:
    Announcement(QObject* anchor, QWidget* window, QString text)
        : QAccessibleObject(anchor), window_(window), text_(std::move(text)) {}

    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(window_);
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Name ? text_ : QString();
    }
    QAccessible::Role role() const override { return QAccessible::Notification; }
    QAccessible::State state() const override {
        QAccessible::State state;
        state.invisible = true;
        return state;
    }

private:
    QWidget* window_;
    QString text_;
};

// The reader asks for a notification's name only when it comes to speak it,
// some 200 ms after the event, later still when the machine is busy; an
// object gone by then is said as a bare "notification". So the objects of
// the last few seconds stay, up to a bound for a user who rushes through the
// choices, and the older ones go when the next announcement is made.
constexpr auto kAnnouncementKept = std::chrono::seconds(5);
constexpr std::size_t kMostAnnouncementsKept = 32;
#endif

// The window itself. Tab and Shift+Tab move the focus the way the form
// says, not by Qt's own focus chain.
class FormWindow final : public QWidget {
public:
    explicit FormWindow(TForm& form) : form_(form) {}

    // Before the window is mapped its frame is not known; by its first
    // exposure a window manager has framed it, and the form is told.
    void WatchForFrame() { windowHandle()->installEventFilter(this); }

    // The room its screen gives the window changes when the window goes to
    // another screen, and when its screen's available area changes (a phone
    // turned, a panel added): the form is told either way.
    void WatchScreen() {
        if (watchingScreen_) {
            return;
        }
        watchingScreen_ = true;
        QWindow* native = windowHandle();
        connect(native, &QWindow::screenChanged, this, [this](QScreen* screen) {
            FollowScreen(screen);
            form_.WorkAreaChanged();
        });
        FollowScreen(native->screen());
    }

protected:
    bool focusNextPrevChild(bool next) override {
        return form_.SelectNext(form_.ActiveControl(), next);
    }

    // On Wayland a closed window is not hidden: hiding takes its surface
    // and frame callback down, which Qt 6.4 does racing its own frame
    // thread. The loop ends with the window as it is, and the process with
    // it (ApplicationPeer::Run).
    void closeEvent(QCloseEvent* event) override {
        if (OnWayland()) {
            event->ignore();
            QCoreApplication::quit();
            return;
        }
        QWidget::closeEvent(event);
    }

    // The form learns where the focus was while the window still has it,
    // and gives it back when the window is active again.
    void changeEvent(QEvent* event) override {
        if (event->type() == QEvent::ActivationChange) {
            if (isActiveWindow()) {
                form_.Activated();
            } else {
                form_.Deactivated();
            }
        }
        QWidget::changeEvent(event);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Expose && watched == windowHandle() &&
            windowHandle()->isExposed()) {
            watched->removeEventFilter(this);
            if (!windowHandle()->frameMargins().isNull()) {
                form_.FrameKnown();
            }
        }
        return false;
    }

private:
    void FollowScreen(QScreen* screen) {
        disconnect(screenArea_);
        if (screen != nullptr) {
            screenArea_ = connect(screen, &QScreen::availableGeometryChanged, this,
                                  [this] { form_.WorkAreaChanged(); });
        }
    }

    TForm& form_;
    bool watchingScreen_ = false;
    QMetaObject::Connection screenArea_;
};

class FormPeer final : public backend::FormPeer {
public:
    explicit FormPeer(TForm& form) : window_(new FormWindow(form)) {}
    ~FormPeer() override { delete window_; }

    void* Handle() const override { return window_; }
    void SetBounds(const TRect& bounds) override {
        // The stored size is the client area; with a fixed border it is final.
        if (fixedSize_) {
            window_->setFixedSize(bounds.Width, bounds.Height);
        } else {
            window_->resize(bounds.Width, bounds.Height);
        }
    }
    void SetCaption(const String& caption) override { window_->setWindowTitle(ToQString(caption)); }
    void SetFont(const TFontData& font) override { window_->setFont(ToQFont(font)); }
    void SetFocus() override { window_->activateWindow(); }
    bool Focused() const override { return window_->isActiveWindow(); }

    void SetStyle(const TWindowFrame& frame, TColor color) override {
        fixedSize_ = !frame.Resizable;
        Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint;
        if (!frame.Titled) {
            flags |= Qt::FramelessWindowHint;
        } else {
            flags |= Qt::WindowTitleHint;
        }
        if (frame.SystemMenu) {
            flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
        }
        if (frame.MinimizeBox) {
            flags |= Qt::WindowMinimizeButtonHint;
        }
        if (frame.MaximizeBox) {
            flags |= Qt::WindowMaximizeButtonHint;
        }
        window_->setWindowFlags(flags);
        frame_ = frame;
        QPalette palette = DesignPalette();
        palette.setColor(QPalette::Window, ToQColor(color));
        window_->setPalette(palette);
    }

    // Qt's own chain still serves screen readers, which read in that order.
    void SetTabOrder(const std::vector<backend::ControlPeer*>& order) override {
        for (std::size_t i = 1; i < order.size(); ++i) {
            QWidget::setTabOrder(static_cast<QWidget*>(order[i - 1]->Handle()),
                                 static_cast<QWidget*>(order[i]->Handle()));
        }
    }
    // A desktop window keeps the focus: Tab goes round its controls.
    bool TabCycleOpen() const override { return false; }

    TRect WorkArea() const override {
        const QScreen* screen = window_->screen();
        if (screen == nullptr) {
            screen = QGuiApplication::primaryScreen();
        }
        if (screen == nullptr) {
            return {};
        }
        const QRect area = screen->availableGeometry();
        return {area.x(), area.y(), area.width(), area.height()};
    }
    // The frame Qt has been told of by the window manager: the widget's own
    // idea of its frame may not have caught up yet.
    TMargins FrameMargins() const override {
        const QWindow* native = window_->windowHandle();
        if (native == nullptr) {
            return {};
        }
        const QMargins frame = native->frameMargins();
        return {frame.left(), frame.top(), frame.right(), frame.bottom()};
    }
    void MoveTo(int left, int top) override {
        window_->setGeometry(QRect(QPoint(left, top), window_->size()));
    }

    void Show() override {
        // The native window exists from here on; Qt has written its hints.
        (void)window_->winId();
        SetWindowFunctions(window_, frame_);
        window_->WatchForFrame();
        window_->WatchScreen();
        window_->show();
    }

    void Close() override { window_->close(); }

    TWindowState WindowState() const override {
        const Qt::WindowStates state = window_->windowState();
        if (state & Qt::WindowMinimized) {
            return wsMinimized;
        }
        return state & Qt::WindowMaximized ? wsMaximized : wsNormal;
    }

    void SetWindowState(TWindowState state) override {
        switch (state) {
        case wsMinimized:
            window_->showMinimized();
            break;
        case wsMaximized:
            window_->showMaximized();
            break;
        case wsNormal:
            window_->showNormal();
            break;
        }
    }

    // The screen's density, for the density rule. Qt's own scaling is off
    // (see PrepareSession): its pixels are the screen's. Only on Wayland,
    // where the compositor scales, are they the compositor's, and the
    // density is counted in those.
    int Dpi() const override {
        const QScreen* screen = window_->screen();
        return screen != nullptr ? static_cast<int>(std::lround(screen->logicalDotsPerInch())) : 96;
    }

    int TextHeight(const TFontData& font) const override { return LineHeight(ToQFont(font)); }
    // Nothing is sent while no assistive technology listens. Since Qt 6.8
    // the announcement is Qt's own, its text in the event itself, polite: it
    // waits for what the reader is saying (the radio button just picked).
    void Announce(const String& text) override {
        if (!QAccessible::isActive()) {
            return;
        }
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
        QAccessibleAnnouncementEvent announced(window_, ToQString(text));
        announced.setPoliteness(QAccessible::AnnouncementPoliteness::Polite);
        QAccessible::updateAccessibility(&announced);
#else
        const auto now = std::chrono::steady_clock::now();
        while (!announcements_.empty() && (announcements_.size() >= kMostAnnouncementsKept ||
                                           now - announcements_.front().made > kAnnouncementKept)) {
            delete announcements_.front().anchor;
            announcements_.pop_front();
        }
        auto* anchor = new QObject(window_);
        announcements_.push_back({anchor, now});
        auto* announced = new Announcement(anchor, window_, ToQString(text));
        QAccessible::registerAccessibleInterface(announced);
        QAccessibleEvent shown(announced, QAccessible::ObjectShow);
        QAccessible::updateAccessibility(&shown);
#endif
    }

private:
    FormWindow* window_;
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
    // The notifications still kept, oldest first; each anchor is a child of
    // the window, which frees those left.
    struct Kept {
        QObject* anchor;
        std::chrono::steady_clock::time_point made;
    };
    std::deque<Kept> announcements_;
#endif
    bool fixedSize_ = false;
    TWindowFrame frame_;
};

} // namespace

} // namespace platform::qt

namespace platform::backend {

std::unique_ptr<FormPeer> CreatePeer(TForm& form) {
    return std::make_unique<qt::FormPeer>(form);
}

} // namespace platform::backend
