// frame-probe: starts one program on the X display in DISPLAY and measures it
// from outside: the time from process start to its first complete frame, and
// its peak resident memory.
//
//   frame-probe [--settle MS] [--timeout MS] [--trace] [--smaps FILE] -- program [arguments...]
//
// Prints one line:  frame_ms=<t> settled_ms=<t> hwm_kb=<n> maxrss_kb=<n> cpu_ms=<t>
//                   map_ms=<t> paint_ms=<t>
//
// How the first complete frame is found. Before starting the program the probe
// asks the server for every new top-level window (SubstructureNotify on the
// root) and for every pixel drawn anywhere on the screen (a Damage object on
// the root window, reporting raw rectangles; drawing into child windows is
// damage to the root too). The clock starts just before fork(). The first
// top-level window the program maps is its window; from the MapNotify on, each
// damage rectangle is clipped to that window's rectangle and marked in a
// per-pixel mask. The first complete frame is the moment the damage event
// arrives that makes the mask cover the whole window: every pixel of it has
// been drawn since it was mapped. A toolkit window has no server-painted
// background (Qt creates its windows with background None), so these pixels
// are the program's own painting, not the server clearing the window.
//
// map_ms is when that window was mapped, paint_ms the first damage on it
// since (the first paint). Further repaints (focus, hover) may follow; settled_ms is the last
// damage seen before the window stayed untouched for the settle time. Then VmHWM is read from
// /proc/<pid>/status, the window is closed the way a window manager does it (WM_DELETE_WINDOW);
// maxrss_kb and cpu_ms (user + system, the whole run) come from wait4. --trace lists the window and
// damage events on stderr, to check all this by eye. --smaps copies /proc/<pid>/smaps to FILE at
// the moment VmHWM is read, to see which mappings the peak is made of.

#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

double NowMs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

[[noreturn]] void Fail(const std::string& message) {
    std::fprintf(stderr, "frame-probe: %s\n", message.c_str());
    std::exit(2);
}

struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
};

// Which pixels of the window have been drawn since it was mapped.
class Coverage {
public:
    explicit Coverage(Rect window)
        : window_(window), drawn_(static_cast<std::size_t>(window.w) * window.h, 0) {}

    // Marks a rectangle given in root coordinates; true once every pixel is drawn.
    bool Add(const xcb_rectangle_t& area) {
        const int left = std::max<int>(area.x, window_.x);
        const int top = std::max<int>(area.y, window_.y);
        const int right = std::min<int>(area.x + area.width, window_.x + window_.w);
        const int bottom = std::min<int>(area.y + area.height, window_.y + window_.h);
        for (int y = top; y < bottom; ++y) {
            for (int x = left; x < right; ++x) {
                uint8_t& pixel =
                    drawn_[static_cast<std::size_t>(y - window_.y) * window_.w + (x - window_.x)];
                if (pixel == 0) {
                    pixel = 1;
                    ++count_;
                }
            }
        }
        return count_ == drawn_.size();
    }

    // Whether a rectangle in root coordinates falls on the window at all.
    bool Touches(const xcb_rectangle_t& area) const {
        return area.x < window_.x + window_.w && window_.x < area.x + area.width &&
               area.y < window_.y + window_.h && window_.y < area.y + area.height;
    }

private:
    Rect window_;
    std::vector<uint8_t> drawn_;
    std::size_t count_ = 0;
};

xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
    auto cookie = xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name);
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(c, cookie, nullptr), &std::free);
    if (!reply) {
        Fail(std::string("cannot intern atom ") + name);
    }
    return reply->atom;
}

long ReadHwmKb(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) {
            return std::strtol(line.c_str() + 6, nullptr, 10);
        }
    }
    return -1;
}

pid_t Start(char** argv) {
    const pid_t pid = fork();
    if (pid < 0) {
        Fail(std::string("fork: ") + std::strerror(errno));
    }
    if (pid == 0) {
        execvp(argv[0], argv);
        std::fprintf(stderr, "frame-probe: cannot start %s: %s\n", argv[0], std::strerror(errno));
        _exit(127);
    }
    return pid;
}

struct Args {
    double settleMs = 300;
    double timeoutMs = 20000;
    bool trace = false;
    const char* smaps = nullptr;
    char** program = nullptr;
};

Args Parse(int argc, char** argv) {
    Args args;
    int i = 1;
    for (; i < argc && std::strcmp(argv[i], "--") != 0; ++i) {
        if (i + 1 < argc && std::strcmp(argv[i], "--settle") == 0) {
            args.settleMs = std::atof(argv[++i]);
        } else if (i + 1 < argc && std::strcmp(argv[i], "--timeout") == 0) {
            args.timeoutMs = std::atof(argv[++i]);
        } else if (std::strcmp(argv[i], "--trace") == 0) {
            args.trace = true;
        } else if (i + 1 < argc && std::strcmp(argv[i], "--smaps") == 0) {
            args.smaps = argv[++i];
        } else {
            Fail(std::string("unknown option ") + argv[i]);
        }
    }
    if (i + 1 >= argc) {
        Fail("usage: frame-probe [--settle MS] [--timeout MS] [--trace] [--smaps FILE] -- program "
             "[arguments...]");
    }
    args.program = argv + i + 1;
    return args;
}

} // namespace

int main(int argc, char** argv) {
    const Args args = Parse(argc, argv);

    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c) != 0) {
        Fail("cannot connect to the X display in DISPLAY");
    }
    // The program must not inherit our connection.
    fcntl(xcb_get_file_descriptor(c), F_SETFD, FD_CLOEXEC);

    const xcb_query_extension_reply_t* damageExt = xcb_get_extension_data(c, &xcb_damage_id);
    if (damageExt == nullptr || damageExt->present == 0) {
        Fail("the X server has no DAMAGE extension");
    }
    std::free(xcb_damage_query_version_reply(c, xcb_damage_query_version(c, 1, 1), nullptr));
    const uint8_t damageNotify = damageExt->first_event + XCB_DAMAGE_NOTIFY;

    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &mask);
    const xcb_damage_damage_t damage = xcb_generate_id(c);
    xcb_damage_create(c, damage, root, XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
    const xcb_atom_t wmProtocols = Atom(c, "WM_PROTOCOLS");
    const xcb_atom_t wmDeleteWindow = Atom(c, "WM_DELETE_WINDOW");
    // The round trip above guarantees the server has set all this up.

    const double start = NowMs();
    const pid_t pid = Start(args.program);

    std::map<xcb_window_t, Rect> windows; // top-level windows by id, root coordinates
    xcb_window_t target = XCB_NONE;
    std::unique_ptr<Coverage> coverage;
    double mapAt = -1;
    double paintAt = -1;
    double frameAt = -1;
    double lastDamageAt = -1;
    int status = 0;
    bool exited = false;

    while (!exited) {
        const double now = NowMs();
        if (now - start > args.timeoutMs) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
            Fail(target == XCB_NONE ? "no window appeared" : "the window was never fully drawn");
        }
        if (frameAt >= 0 && now - lastDamageAt >= args.settleMs) {
            break;
        }
        if (waitpid(pid, &status, WNOHANG) == pid) {
            exited = true;
            break;
        }
        pollfd fd{xcb_get_file_descriptor(c), POLLIN, 0};
        poll(&fd, 1, 10);
        while (xcb_generic_event_t* event = xcb_poll_for_event(c)) {
            const double at = NowMs();
            const uint8_t type = event->response_type & 0x7f;
            const auto trace = [&](const char* what, uint32_t window, int x, int y, int w, int h) {
                if (args.trace) {
                    std::fprintf(stderr, "%9.2f ms  %-9s 0x%08x  %d,%d %dx%d\n", at - start, what,
                                 window, x, y, w, h);
                }
            };
            if (type == XCB_CREATE_NOTIFY) {
                auto* e = reinterpret_cast<xcb_create_notify_event_t*>(event);
                trace("create", e->window, e->x, e->y, e->width, e->height);
                if (e->parent == root && e->override_redirect == 0) {
                    windows[e->window] = {e->x + e->border_width, e->y + e->border_width, e->width,
                                          e->height};
                }
            } else if (type == XCB_CONFIGURE_NOTIFY) {
                auto* e = reinterpret_cast<xcb_configure_notify_event_t*>(event);
                trace("configure", e->window, e->x, e->y, e->width, e->height);
                if (auto it = windows.find(e->window); it != windows.end()) {
                    it->second = {e->x + e->border_width, e->y + e->border_width, e->width,
                                  e->height};
                }
            } else if (type == XCB_MAP_NOTIFY) {
                auto* e = reinterpret_cast<xcb_map_notify_event_t*>(event);
                trace("map", e->window, 0, 0, 0, 0);
                if (auto it = windows.find(e->window); target == XCB_NONE && it != windows.end()) {
                    target = e->window;
                    coverage = std::make_unique<Coverage>(it->second);
                    mapAt = at;
                }
            } else if (type == damageNotify) {
                auto* e = reinterpret_cast<xcb_damage_notify_event_t*>(event);
                trace("damage", e->drawable, e->area.x, e->area.y, e->area.width, e->area.height);
                if (coverage && paintAt < 0 && coverage->Touches(e->area)) {
                    paintAt = at;
                }
                if (coverage && frameAt < 0 && coverage->Add(e->area)) {
                    frameAt = at;
                }
                if (frameAt >= 0) {
                    lastDamageAt = at;
                }
            }
            std::free(event);
        }
        if (xcb_connection_has_error(c) != 0) {
            Fail("lost the connection to the X display");
        }
    }
    if (exited) {
        Fail("the program ended before its first complete frame, status " + std::to_string(status));
    }

    const long hwmKb = ReadHwmKb(pid);
    if (args.smaps != nullptr) {
        std::ifstream from("/proc/" + std::to_string(pid) + "/smaps");
        std::ofstream(args.smaps) << from.rdbuf();
    }

    xcb_client_message_event_t close{};
    close.response_type = XCB_CLIENT_MESSAGE;
    close.format = 32;
    close.window = target;
    close.type = wmProtocols;
    close.data.data32[0] = wmDeleteWindow;
    close.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(c, 0, target, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&close));
    xcb_flush(c);

    rusage usage{};
    const double closedAt = NowMs();
    while (wait4(pid, &status, WNOHANG, &usage) != pid) {
        if (NowMs() - closedAt > 5000) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
            Fail("the program did not end when its window was closed");
        }
        usleep(5000);
    }
    xcb_disconnect(c);
    // The figures stand, but a program that fails on close must not go unseen.
    if (WIFSIGNALED(status)) {
        std::fprintf(stderr, "frame-probe: warning: %s died of signal %d on close\n",
                     args.program[0], WTERMSIG(status));
    } else if (WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "frame-probe: warning: %s exited with status %d on close\n",
                     args.program[0], WEXITSTATUS(status));
    }

    const auto ms = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3;
    };
    std::printf("frame_ms=%.2f settled_ms=%.2f hwm_kb=%ld maxrss_kb=%ld cpu_ms=%.1f map_ms=%.2f "
                "paint_ms=%.2f\n",
                frameAt - start, lastDamageAt - start, hwmKb, usage.ru_maxrss,
                ms(usage.ru_utime) + ms(usage.ru_stime), mapAt - start, paintAt - start);
    return 0;
}
