// The form: a top-level Qt window whose client area holds the controls.

#include "QtPeers.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QRawFont>
#include <QScreen>
#include <QWidget>

#include <cmath>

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

// The window itself. Tab and Shift+Tab move the focus the way the form
// says, not by Qt's own focus chain.
class FormWindow final : public QWidget {
public:
    explicit FormWindow(TForm& form) : form_(form) {}

protected:
    bool focusNextPrevChild(bool next) override {
        return form_.SelectNext(form_.ActiveControl(), next);
    }

private:
    TForm& form_;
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

    void SetStyle(TBorderStyle style, TBorderIcons icons, TColor color) override {
        fixedSize_ = style != bsSizeable;
        Qt::WindowFlags flags =
            Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
        if (icons.Contains(biSystemMenu)) {
            flags |= Qt::WindowSystemMenuHint;
        }
        if (icons.Contains(biMinimize)) {
            flags |= Qt::WindowMinimizeButtonHint;
        }
        if (icons.Contains(biMaximize) && !fixedSize_) {
            flags |= Qt::WindowMaximizeButtonHint;
        }
        window_->setWindowFlags(flags);
        QPalette palette = window_->palette();
        palette.setColor(QPalette::Window, ToQColor(color, palette));
        window_->setPalette(palette);
    }

    // Qt's own chain still serves screen readers, which read in that order.
    void SetTabOrder(const std::vector<backend::ControlPeer*>& order) override {
        for (std::size_t i = 1; i < order.size(); ++i) {
            QWidget::setTabOrder(static_cast<QWidget*>(order[i - 1]->Handle()),
                                 static_cast<QWidget*>(order[i]->Handle()));
        }
    }

    void Show(TPosition position) override {
        if (position != poDesigned) {
            if (QScreen* screen = QGuiApplication::primaryScreen()) {
                const QRect area = position == poDesktopCenter ? screen->availableVirtualGeometry()
                                                               : screen->availableGeometry();
                // The whole window with its frame is centred, and move() places
                // the frame: its size is known once the native window exists.
                (void)window_->winId();
                QRect frame(QPoint(), window_->frameGeometry().size());
                frame.moveCenter(area.center());
                window_->move(frame.topLeft());
            }
        }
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

    // Qt already scales its device-independent pixels by the screen's device
    // pixel ratio, and its logical density is counted in those pixels: 96 on
    // a screen Qt scales itself. Whatever density is left over (a font dpi
    // Qt does not turn into a pixel ratio) goes through the density rule.
    int Dpi() const override {
        const QScreen* screen = window_->screen();
        return screen != nullptr ? static_cast<int>(std::lround(screen->logicalDotsPerInch())) : 96;
    }

    int TextHeight(const TFontData& font) const override { return LineHeight(ToQFont(font)); }

private:
    QWidget* window_;
    bool fixedSize_ = false;
};

} // namespace

} // namespace platform::qt

namespace platform::backend {

std::unique_ptr<FormPeer> CreatePeer(TForm& form) {
    return std::make_unique<qt::FormPeer>(form);
}

} // namespace platform::backend
