#include "QtPeers.h"

#include "Forms.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace platform::qt {

namespace {

class FormPeer final : public backend::FormPeer {
public:
    explicit FormPeer(TForm&) : window_(new QWidget) {}
    ~FormPeer() override { delete window_; }

    void* Handle() const override { return window_; }
    void SetName(const String& name) override { window_->setObjectName(ToQString(name)); }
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

    void SetTabOrder(const std::vector<TWinControl*>& order) override {
        for (std::size_t i = 1; i < order.size(); ++i) {
            QWidget::setTabOrder(WidgetPeer::WidgetOf(*order[i - 1]),
                                 WidgetPeer::WidgetOf(*order[i]));
        }
        if (!order.empty()) {
            first_ = order.front();
        }
    }

    void Show(TPosition position) override {
        if (!shown_ && position != poDesigned) {
            QScreen* screen = QGuiApplication::primaryScreen();
            const QRect area = position == poDesktopCenter ? screen->availableVirtualGeometry()
                                                           : screen->availableGeometry();
            // The whole window with its frame is centred, and move() places
            // the frame: its size is known once the native window exists.
            (void)window_->winId();
            QRect frame(QPoint(), window_->frameGeometry().size());
            frame.moveCenter(area.center());
            window_->move(frame.topLeft());
        }
        window_->show();
        if (!shown_ && first_ != nullptr) {
            first_->SetFocus();
        }
        shown_ = true;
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

    QWidget* window_;
    TWinControl* first_ = nullptr;
    bool fixedSize_ = false;
    bool shown_ = false;
};

} // namespace

} // namespace platform::qt

namespace platform::backend {

std::unique_ptr<FormPeer> CreateFormPeer(TForm& form) {
    return std::make_unique<qt::FormPeer>(form);
}

std::unique_ptr<Peer> CreatePeer(layout::ControlKind kind, TControl& control) {
    switch (kind) {
    case layout::ControlKind::RadioGroup:
        return std::make_unique<qt::RadioGroupPeer>(static_cast<TRadioGroup&>(control));
    case layout::ControlKind::LabeledEdit:
        return std::make_unique<qt::EditPeer>(static_cast<TLabeledEdit&>(control));
    case layout::ControlKind::GroupBox:
        return std::make_unique<qt::GroupBoxPeer>(control);
    case layout::ControlKind::Label:
        return std::make_unique<qt::LabelPeer>(control);
    }
    return nullptr;
}

} // namespace platform::backend
