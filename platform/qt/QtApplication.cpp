// The application object's side on Qt: connecting to the display (and saying
// plainly why not, when it fails), the window font when the desktop lacks
// it, the style the layouts are drawn for, the icon and the message loop.

#include "Peer.h"
#include "Program.h"
#include "QtConvert.h"

#include <QApplication>
#include <QFile>
#include <QFontDatabase>
#include <QIcon>
#include <QImageReader>
#include <QPixmap>
#include <QRegularExpression>
#include <QScreen>
#include <QStyle>
#include <QStyleFactory>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <string>
#include <unistd.h>

namespace platform::qt {

namespace {

void RegisterFallbackFonts() {
    if (QFontDatabase::hasFamily(QStringLiteral("Tahoma"))) {
        return;
    }
    for (std::string_view path : Program().FallbackFontFiles) {
        QFontDatabase::addApplicationFont(
            QString::fromUtf8(path.data(), static_cast<qsizetype>(path.size()))); // -1 when missing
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

// Prints "name: cannot open the window: reason" and ends with status 1.
[[noreturn]] void StartFailed(std::string_view reason, const std::string& detail = {}) {
    const ProgramFacts& facts = Program();
    std::string text(reason);
    if (const auto at = text.find("%s"); at != std::string::npos) {
        text.replace(at, 2, detail);
    }
    std::fprintf(stderr, "%.*s: %.*s: %s\n", static_cast<int>(facts.Name.size()), facts.Name.data(),
                 static_cast<int>(facts.CannotOpenWindow.size()), facts.CannotOpenWindow.data(),
                 text.c_str());
    std::fflush(stderr);
    std::_Exit(1);
}

// While the toolkit connects to the display, its messages are held back: on
// failure the user gets one plain line naming the cause and status 1
// instead of an abort and a page of advice.
std::vector<std::pair<QtMsgType, QString>> heldMessages;

bool OutOfFileDescriptors() {
    const int fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        ::close(fd);
        return false;
    }
    return errno == EMFILE || errno == ENFILE;
}

[[noreturn]] void ExplainFailure(const QString& fatal) {
    const ProgramFacts& facts = Program();
    if (OutOfFileDescriptors()) {
        StartFailed(facts.ToolkitFailure, std::strerror(EMFILE));
    }
    static const QRegularExpression missingPlugin(
        QStringLiteral("Could not (?:find|load) the Qt platform plugin \"([^\"]*)\""));
    for (const auto& [type, text] : heldMessages) {
        if (const QRegularExpressionMatch m = missingPlugin.match(text); m.hasMatch()) {
            StartFailed(facts.NoPlatformPlugin, m.captured(1).toStdString());
        }
    }
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        StartFailed(facts.NoDisplay);
    }
    // The toolkit's own words for anything else: the display that refused
    // the connection, the plugin that failed.
    QString reason = fatal.section(QLatin1Char('\n'), 0, 0);
    for (const auto& [type, text] : heldMessages) {
        if (type != QtDebugMsg) {
            reason = text.section(QLatin1Char('\n'), 0, 0);
            break;
        }
    }
    StartFailed(facts.ToolkitFailure, reason.toStdString());
}

void StartupMessageHandler(QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type == QtFatalMsg) {
        ExplainFailure(text);
    }
    heldMessages.emplace_back(type, text);
}

class ApplicationPeer final : public backend::ApplicationPeer {
public:
    void Initialize() override {
        if (QCoreApplication::instance() == nullptr) {
            const QtMessageHandler previous = qInstallMessageHandler(StartupMessageHandler);
            // Only the program's name: Qt takes no options from the command line.
            name_ = std::string(Program().Name);
            argv_[0] = name_.data();
            app_ = std::make_unique<QApplication>(argc_, argv_);
            // A platform that started without any screen has nowhere to show
            // the window.
            if (QGuiApplication::primaryScreen() == nullptr) {
                ExplainFailure(QStringLiteral("no screen"));
            }
            qInstallMessageHandler(previous);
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
        const std::string_view id = Program().DesktopId;
        QGuiApplication::setDesktopFileName(
            QString::fromUtf8(id.data(), static_cast<qsizetype>(id.size())));
    }

    void Run(std::function<void()> ended) override {
        if (QCoreApplication::instance() != nullptr) {
            QApplication::exec();
        }
        ended();
    }

    void ProcessMessages() override { QCoreApplication::processEvents(); }

private:
    int argc_ = 1;
    std::string name_;
    char* argv_[2] = {nullptr, nullptr};
    std::unique_ptr<QApplication> app_;
};

} // namespace

} // namespace platform::qt

namespace platform::backend {

std::unique_ptr<ApplicationPeer> CreateApplicationPeer() {
    return std::make_unique<qt::ApplicationPeer>();
}

} // namespace platform::backend
