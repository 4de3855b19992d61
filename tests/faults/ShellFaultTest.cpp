// Link clicks on the real window while the desktop's opener misbehaves: it is
// missing from PATH, fails, or never returns. The window must stay usable,
// every click must come back at once, and no child may be left as a zombie.

#include "CalculatorFacts.h"
#include "Forms.h"
#include "Peer.h"
#include "Unit1.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int kClicks = 100;

QWidget* WidgetOf(const platform::TControl* control) {
    return static_cast<QWidget*>(control->Handle());
}

// The children of this process that have ended but were never reaped.
std::vector<int> ZombieChildren() {
    std::vector<int> zombies;
    for (const fs::directory_entry& entry : fs::directory_iterator("/proc")) {
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        if (!std::getline(stat, line)) {
            continue;
        }
        // pid (command) state ppid …; the command may hold spaces and parentheses.
        const std::size_t close = line.rfind(')');
        if (close == std::string::npos) {
            continue;
        }
        std::istringstream rest(line.substr(close + 1));
        char state = 0;
        int parent = 0;
        rest >> state >> parent;
        if (parent == getpid() && state == 'Z') {
            zombies.push_back(std::stoi(line));
        }
    }
    return zombies;
}

// True when process `pid` has ended: gone, or a zombie waiting for its parent.
bool Ended(int pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) {
        return true;
    }
    const std::size_t close = line.rfind(')');
    return close != std::string::npos && line.find(" Z ", close) == close + 1;
}

std::vector<std::string> Lines(const fs::path& file) {
    std::vector<std::string> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

struct Handler {
    const char* name;
    // The body of the stand-in xdg-open; empty: there is none on PATH.
    // $LOG is where it notes each start.
    const char* script;
    bool hangs;
};

void PrintTo(const Handler& handler, std::ostream* out) {
    *out << handler.name;
}

const Handler kHandlers[] = {
    {"Missing", "", false},
    {"Fails", "echo \"$$ $*\" >> \"$LOG\"\nexit 1\n", false},
    {"Hangs", "echo \"$$ $*\" >> \"$LOG\"\nexec sleep 100000\n", true},
};

class BrokenOpener : public ::testing::TestWithParam<Handler> {
protected:
    static void SetUpTestSuite() {
        platform::Application->Initialize(CalculatorFacts());
        platform::Application->CreateForm(Form1);
        Form1->Show();
    }

    static void TearDownTestSuite() {
        QTimer::singleShot(0, QCoreApplication::instance(), &QCoreApplication::quit);
        platform::Application->Run();
        Form1 = nullptr;
    }

    void SetUp() override {
        char pattern[] = "/tmp/opener-fault-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        log = dir / "starts";
        const Handler& handler = GetParam();
        if (*handler.script != '\0') {
            const fs::path opener = dir / "xdg-open";
            std::ofstream(opener) << "#!/bin/sh\n" << handler.script;
            fs::permissions(opener, fs::perms::owner_all);
        }
        savedPath = getenv("PATH") != nullptr ? getenv("PATH") : "";
        // The stand-in first, then the shell and sleep it runs; with no
        // stand-in, nothing at all.
        const std::string path =
            *handler.script != '\0' ? dir.string() + ":/usr/bin:/bin" : dir.string();
        setenv("PATH", path.c_str(), 1);
        setenv("LOG", log.c_str(), 1);
    }

    void TearDown() override {
        setenv("PATH", savedPath.c_str(), 1);
        for (const std::string& line : Lines(log)) {
            kill(std::stoi(line), SIGKILL);
        }
        fs::remove_all(dir);
    }

    fs::path dir;
    fs::path log;
    std::string savedPath;
};

TEST_P(BrokenOpener, WindowStaysUsableAndNoChildIsLeftBehind) {
    const Handler& handler = GetParam();
    const auto& materials = Form1->RadioGroup1->Buttons();
    auto* priceBox = qobject_cast<QLineEdit*>(WidgetOf(Form1->LabeledEdit1));
    ASSERT_TRUE(materials.size() == 6 && priceBox != nullptr);
    QLabel* links[] = {
        qobject_cast<QLabel*>(WidgetOf(Form1->Label1)),
        qobject_cast<QLabel*>(WidgetOf(Form1->Label4)),
    };

    for (int click = 0; click < kClicks; ++click) {
        QTest::mouseClick(links[click % 2], Qt::LeftButton);
        QCoreApplication::processEvents();
        // The very next choice is priced at once.
        const int material = click % 6;
        QTest::mouseClick(WidgetOf(materials[std::size_t(material)]), Qt::LeftButton);
        const char* const a2[] = {"125", "200", "275", "400", "325", "575"};
        ASSERT_EQ(priceBox->text().toStdString(), a2[material])
            << handler.name << ", after link click " << click + 1;
    }

    if (*handler.script != '\0') {
        // Each click started the opener once, with the address alone.
        for (int wait = 0; wait < 300 && Lines(log).size() < std::size_t(kClicks); ++wait) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        const std::vector<std::string> starts = Lines(log);
        ASSERT_EQ(starts.size(), std::size_t(kClicks)) << handler.name;
        EXPECT_NE(starts[0].find(" http://"), std::string::npos) << starts[0];
    }
    if (!handler.hangs) {
        // Zombies can only show once the failed openers have ended.
        for (const std::string& line : Lines(log)) {
            for (int wait = 0; wait < 300 && !Ended(std::stoi(line)); ++wait) {
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
        }
    }
    QCoreApplication::processEvents();
    EXPECT_TRUE(ZombieChildren().empty())
        << handler.name << ": " << ZombieChildren().size() << " zombie children";
}

INSTANTIATE_TEST_SUITE_P(Openers, BrokenOpener, ::testing::ValuesIn(kHandlers),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
