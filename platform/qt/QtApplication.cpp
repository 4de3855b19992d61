#include "Peer.h"

#include <QApplication>
#include <QFile>
#include <QFontDatabase>
#include <QIcon>
#include <QImageReader>
#include <QPixmap>
#include <QStyle>
#include <QStyleFactory>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace platform::qt {

namespace {

// Debian's fonts-wine ships a free Tahoma in a folder fontconfig does not search.
constexpr const char* kFallbackFonts[] = {
    "/usr/share/wine/fonts/tahoma.ttf",
    "/usr/share/wine/fonts/tahomabd.ttf",
};

void RegisterFallbackFonts() {
    if (QFontDatabase::hasFamily(QStringLiteral("Tahoma"))) {
        return;
    }
    for (const char* path : kFallbackFonts) {
        QFontDatabase::addApplicationFont(QString::fromLatin1(path)); // -1 when missing
    }
}

// The icon is a PNG, and saying so spares Qt from loading every image format
// plugin (and libjpeg with them) to ask each whether it knows the file.
QIcon ApplicationIcon() {
    QFile file(QStringLiteral(":/application/icon.png"));
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    QImageReader reader(&file, "png");
    reader.setAutoDetectImageFormat(false);
    return QIcon(QPixmap::fromImage(reader.read()));
}

// While the toolkit connects to the display, its messages are held back: on
// failure the user gets one plain line and status 1 instead of an abort.
std::vector<std::pair<QtMsgType, QString>> heldMessages;
QtMessageHandler previousHandler = nullptr;

void StartupMessageHandler(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtFatalMsg) {
        // The user's language, like every other text of the program.
        std::fputs("poster-calculator: не удалось открыть окно: нет доступного дисплея "
                   "(заданы ли DISPLAY или WAYLAND_DISPLAY?)\n",
                   stderr);
        std::fflush(stderr);
        std::_Exit(1);
    }
    (void)context;
    heldMessages.emplace_back(type, text);
}

class ApplicationPeer final : public backend::ApplicationPeer {
public:
    void Initialize() override {
        if (QCoreApplication::instance() == nullptr) {
            previousHandler = qInstallMessageHandler(StartupMessageHandler);
            // Only the program's name: Qt takes no options from the command line.
            app_ = std::make_unique<QApplication>(argc_, argv_);
            qInstallMessageHandler(previousHandler);
            for (const auto& [type, text] : heldMessages) {
                qt_message_output(type, QMessageLogContext(), text);
            }
            heldMessages.clear();
        }
        RegisterFallbackFonts();
        // The stored layouts are drawn for Windows' controls: a frame whose
        // line runs through the middle of its caption, with the items close
        // below it. Qt's own Windows style draws them so.
        if (QStyle* style = QStyleFactory::create(QStringLiteral("Windows"))) {
            QApplication::setStyle(style);
        }
        const QIcon icon = ApplicationIcon();
        if (!icon.isNull()) {
            QApplication::setWindowIcon(icon);
        }
        // A program that names its desktop entry lets the desktop match its
        // windows to that entry's name and icon.
        QFile desktopId(QStringLiteral(":/application/desktop-id"));
        if (desktopId.open(QIODevice::ReadOnly)) {
            QGuiApplication::setDesktopFileName(QString::fromUtf8(desktopId.readAll()).trimmed());
        }
    }

    void Run() override {
        if (QCoreApplication::instance() != nullptr) {
            QApplication::exec();
        }
    }

    void ProcessMessages() override { QCoreApplication::processEvents(); }

private:
    int argc_ = 1;
    char name_[18] = "poster-calculator";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QApplication> app_;
};

} // namespace

} // namespace platform::qt

namespace platform::backend {

std::unique_ptr<ApplicationPeer> CreateApplicationPeer() {
    return std::make_unique<qt::ApplicationPeer>();
}

} // namespace platform::backend
