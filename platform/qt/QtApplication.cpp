// The application object's side on Qt: connecting to the display (and saying
// plainly why not, when it fails), the window font when the desktop lacks
// it, the style the layouts are drawn for, the icon and the message loop.

#include "Peer.h"
#include "Program.h"
#include "QtConvert.h"
#include "QtPlugins.h"
#include "QtSession.h"

#include <QApplication>
#include <QFile>
#include <QFontDatabase>
#include <QIcon>
#include <QImageReader>
#include <QPixmap>
#include <QScreen>
#include <QStyle>
#include <QStyleFactory>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <optional>
#include <pthread.h>
#include <string>
#include <sys/mman.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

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

// While the toolkit connects to the display, what its libraries write
// straight to standard error (libwayland, libxcb) is held in a memory file,
// and Qt's own messages in a list: on failure the user gets one plain line
// naming the cause and status 1 instead of an abort and a page of advice;
// on success both are passed on as they came.
class HeldOutput {
public:
    void Start() {
        held_ = ::memfd_create("startup-messages", MFD_CLOEXEC);
        // Close-on-exec, like every descriptor of ours: a program started
        // meanwhile gets none of them.
        saved_ = held_ >= 0 ? ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0) : -1;
        if (saved_ < 0 || ::dup2(held_, STDERR_FILENO) < 0) {
            Close();
        }
    }
    // Puts standard error back; with `pass`, writes out what was held.
    void Stop(bool pass) {
        if (saved_ < 0) {
            return;
        }
        std::fflush(stderr);
        ::dup2(saved_, STDERR_FILENO);
        if (pass) {
            char buffer[4096];
            ssize_t n = 0;
            for (off_t at = 0; (n = ::pread(held_, buffer, sizeof buffer, at)) > 0; at += n) {
                (void)!::write(STDERR_FILENO, buffer, static_cast<std::size_t>(n));
            }
        }
        Close();
    }

private:
    void Close() {
        for (int* fd : {&held_, &saved_}) {
            if (*fd >= 0) {
                ::close(*fd);
            }
            *fd = -1;
        }
    }
    int held_ = -1;
    int saved_ = -1;
};

HeldOutput heldOutput;

// Prints "name: message" on standard error; a message with "%s" takes `detail`.
void Say(std::string_view message, const std::string& detail = {}) {
    std::string text(message);
    if (const auto at = text.find("%s"); at != std::string::npos) {
        text.replace(at, 2, detail);
    }
    const std::string_view name = Program().Name;
    std::fprintf(stderr, "%.*s: %s\n", static_cast<int>(name.size()), name.data(), text.c_str());
    std::fflush(stderr);
}

// Prints "name: cannot open the window: reason" and ends with status 1.
[[noreturn]] void StartFailed(std::string_view reason, const std::string& detail = {}) {
    heldOutput.Stop(false);
    StartupRuntimeFolder::Abandon();
    Say(std::string(Program().CannotOpenWindow) + ": " + std::string(reason), detail);
    std::_Exit(1);
}

// The display the program is connected to, or would have been.
QString DisplayName() {
    const bool wayland = OnWayland() || (QGuiApplication::platformName().isEmpty() &&
                                         !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"));
    return wayland ? qEnvironmentVariable("WAYLAND_DISPLAY", QStringLiteral("wayland-0"))
                   : qEnvironmentVariable("DISPLAY");
}

std::vector<std::pair<QtMsgType, QString>> heldMessages;

// Whether `count` more file descriptors can be opened now.
bool RoomForDescriptors(int count) {
    std::vector<int> fds;
    fds.reserve(static_cast<std::size_t>(count));
    int fd = -1;
    while (static_cast<int>(fds.size()) < count && (fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0) {
        fds.push_back(fd);
    }
    const bool room = static_cast<int>(fds.size()) == count;
    const int error = errno;
    for (int opened : fds) {
        ::close(opened);
    }
    errno = error;
    return room;
}

// A toolkit that cannot open its plugin, its fonts or its connection for
// want of file descriptors gives them back as it fails; a handful it cannot
// have now tells that this was the cause.
bool OutOfFileDescriptors() {
    return !RoomForDescriptors(8) && (errno == EMFILE || errno == ENFILE);
}

// Whether a block of `bytes` of address space can be had now.
bool RoomFor(std::size_t bytes) {
    void* block =
        ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (block == MAP_FAILED) {
        return false;
    }
    ::munmap(block, bytes);
    return true;
}

// A toolkit that cannot map what it needs under a limit of address space
// (ulimit -v) fails wherever the next mapping did not fit, often with a
// reason of its own that names something else (the display). The limit is
// the cause when a modest block cannot be had now either.
bool OutOfMemory() {
    return !RoomFor(std::size_t{32} << 20) && errno == ENOMEM;
}

// Qt starts threads of its own as it connects (the session bus's, the X11
// event reader's) and waits for them; one that cannot start leaves it
// waiting for good. A thread takes its whole stack out of the address space
// as it starts, 8 MB by default, where these need a small part of one: each
// gets 1 MB.
void* Nothing(void*) {
    return nullptr;
}

void SmallThreadStacks() {
    pthread_attr_t attributes;
    if (pthread_attr_init(&attributes) == 0) {
        pthread_attr_setstacksize(&attributes, std::size_t{1} << 20);
        pthread_setattr_default_np(&attributes);
        pthread_attr_destroy(&attributes);
    }
}

// Under a limit of address space too tight for Qt's start, Qt does not fail
// cleanly: a thread it waits for does not start, or its bus connection
// crashes on a failed allocation. What the start takes beyond this point
// (the toolkit's plugins, fonts and threads: measured on X11 with a session
// bus, the window opened with 12.5 MB to spare here and Qt crashed with
// 10.5) must be there first, with a margin, and a thread must be able to
// start.
bool RoomToStart() {
    constexpr std::size_t kStart = std::size_t{16} << 20;
    if (!RoomFor(kStart)) {
        return false;
    }
    pthread_t thread;
    if (pthread_create(&thread, nullptr, Nothing, nullptr) != 0) {
        return false;
    }
    pthread_join(thread, nullptr);
    return true;
}

// Nor does it under a limit of open files (ulimit -n) too tight for its
// start: the threads it starts (the session bus's, the accessibility bus's)
// each make a GLib main context, and GLib ends the process with a trap when
// the wakeup descriptor of one cannot be had, without a word; which thread
// meets the limit first is down to timing. Measured on X11 with a session
// and an accessibility bus, the running window holds 11 descriptors, 8 of
// them opened by the start: twice that must be free before it, or the
// program says why it cannot open its window.
constexpr int kStartDescriptors = 16;

[[noreturn]] void ExplainFailure(const QString& fatal) {
    const ProgramFacts& facts = Program();
    if (OutOfFileDescriptors()) {
        StartFailed(facts.ToolkitFailure, std::strerror(EMFILE));
    }
    if (OutOfMemory()) {
        StartFailed(facts.OutOfMemory);
    }
    // A plugin asked for that this Qt does not have, display or none.
    QStringList said;
    for (const auto& [type, text] : heldMessages) {
        said.append(text);
    }
    said.append(fatal);
    if (const std::optional<std::string> reason = NoPluginReason(said, Program())) {
        StartFailed("%s", *reason);
    }
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        StartFailed(facts.NoDisplay);
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        StartFailed(facts.CannotConnect, DisplayName().toStdString());
    }
    // The toolkit's own words for anything else: the first thing it says
    // failed (a framebuffer it could not open…), else its last complaint.
    QString reason = fatal.section(QLatin1Char('\n'), 0, 0);
    for (const auto& [type, text] : heldMessages) {
        if (type != QtDebugMsg && type != QtInfoMsg) {
            reason = text.section(QLatin1Char('\n'), 0, 0);
            if (reason.contains(QLatin1String("fail"), Qt::CaseInsensitive)) {
                break;
            }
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

// While the loop runs, Qt's X11 and Wayland plugins end the process with
// exit(1) when the display connection breaks (the server ended, or the
// client was killed off it), after a warning in English. The warning is kept
// back: the user gets the program's own line instead, said from the exit
// handler that then reports the loop abandoned.
QtMessageHandler messagesBeforeLoop = nullptr;
bool displayLost = false;
std::function<void(backend::LoopEnd)> loopRunning;

void LoopAbandoned() {
    if (loopRunning) {
        if (displayLost) {
            Say(Program().DisplayLost, DisplayName().toStdString());
        }
        std::exchange(loopRunning, {})(backend::LoopEnd::Abandoned);
    }
}

// Qt's Wayland plugin ends the process itself right after its warning, from
// its own event thread and with _exit, so no exit handler runs: the line is
// said here, and the process ends just as Qt would have ended it. Its words
// for a connection the compositor dropped, or one it ended for an error.
bool WaylandConnectionLost(const QString& text) {
    return text.contains(QLatin1String("Wayland connection broke")) ||
           text.contains(QLatin1String("Wayland connection experienced a fatal error"));
}

void LoopMessageHandler(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtWarningMsg && WaylandConnectionLost(text)) {
        // Qt's Wayland thread and the main thread may both find the
        // connection gone: the first says so and ends the process, the
        // other waits for that.
        static std::atomic_flag said = ATOMIC_FLAG_INIT;
        if (said.test_and_set()) {
            for (;;) {
                std::this_thread::sleep_for(std::chrono::hours(1));
            }
        }
        Say(Program().DisplayLost, DisplayName().toStdString());
        std::_Exit(1);
    }
    if (type == QtWarningMsg && text.contains(QLatin1String("connection broke"))) {
        displayLost = true;
    } else if (messagesBeforeLoop != nullptr) {
        messagesBeforeLoop(type, context, text);
    }
}

class ApplicationPeer final : public backend::ApplicationPeer {
public:
    void Initialize() override {
        if (QCoreApplication::instance() == nullptr) {
            PrepareSession();
            SmallThreadStacks();
            if (!RoomToStart()) {
                StartFailed(Program().OutOfMemory);
            }
            if (!RoomForDescriptors(kStartDescriptors)) {
                StartFailed(Program().ToolkitFailure, std::strerror(EMFILE));
            }
            const QtMessageHandler previous = qInstallMessageHandler(StartupMessageHandler);
            heldOutput.Start();
            // Only the program's name: Qt takes no options from the command line.
            name_ = std::string(Program().Name);
            argv_[0] = name_.data();
            {
                const StartupRuntimeFolder runtimeFolder;
                app_ = std::make_unique<QApplication>(argc_, argv_);
            }
            UseUtf8Codeset();
            // A platform that started without any screen has nowhere to show
            // the window.
            if (QGuiApplication::primaryScreen() == nullptr) {
                ExplainFailure(QStringLiteral("no screen"));
            }
            heldOutput.Stop(true);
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
        static const bool watchingExit = std::atexit(LoopAbandoned) == 0;
        (void)watchingExit;
    }

    void Run(std::function<void(backend::LoopEnd)> ended) override {
        if (QCoreApplication::instance() != nullptr) {
            messagesBeforeLoop = qInstallMessageHandler(LoopMessageHandler);
            loopRunning = ended;
            QApplication::exec();
            loopRunning = nullptr;
            qInstallMessageHandler(messagesBeforeLoop);
        }
        // On Wayland Qt 6.4 can take neither its windows nor itself down
        // safely. Freeing a window destroys its frame callback while Qt's
        // frame thread may be handling that callback's answer, and
        // libwayland then aborts on the callback's count (seen once in
        // hundreds of closes); closing the connection can deadlock (the
        // main thread waits for Qt's Wayland thread, which waits in
        // libwayland for a read the main thread had begun). So there the
        // window is left as it is when it closes (FormWindow::closeEvent),
        // and the process ends with it and with Qt, status 0; the
        // compositor takes the window down as the connection goes.
        ended(app_ != nullptr && OnWayland() ? backend::LoopEnd::ClosedLeavingWindows
                                             : backend::LoopEnd::Closed);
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
