/* A Weston module for the tests: it does for a program on a headless Weston
 * what a user does with the title bar's close box. A headless compositor has
 * no seat, so nobody can click; only the compositor can ask a window to close
 * (xdg_toplevel.close), and this module lets a test ask it to.
 *
 *   WINDOW_CLOSER_CONTROL=/path/to/fifo \
 *       weston --backend=headless-backend.so --modules=/path/to/weston-window-closer.so
 *
 * It writes one line to Weston's log for each top-level window a client shows,
 * once the shell has mapped it:
 *
 *   window-closer: mapped pid=<pid> app_id=<app id> title=<title> size=<w>x<h>
 *
 * and takes one-letter commands from the named pipe WINDOW_CLOSER_CONTROL
 * names. On "c" it asks every mapped top-level window to close, logging
 * "window-closer: closing pid=<pid>" for each. Whatever the program does then
 * is its own answer to a user's close. On "d" it cuts the connection of every
 * client with a mapped window, as a compositor does to a client it kills,
 * logging "window-closer: disconnecting pid=<pid>". A pipe, not signals:
 * Weston 14 starts threads of its own before it loads modules, and a signal
 * one of them takes ends the compositor. */

/* Weston 11 moved the desktop shell's library into libweston. */
#if __has_include(<libweston/desktop.h>)
#include <libweston/desktop.h>
#else
#include <libweston-desktop/libweston-desktop.h>
#endif
#include <libweston/libweston.h>

#include <fcntl.h>
#include <sys/types.h>
#include <stdbool.h>
#include <stdlib.h>
#include <unistd.h>
#include <wayland-server-core.h>

struct closer {
    struct weston_compositor* compositor;
    struct wl_list windows; /* struct window::link */
    struct wl_listener create_surface;
    struct wl_listener compositor_destroy;
    int control_fd;
    struct wl_event_source* control;
};

/* Every surface is watched until it turns out to be a mapped top-level window. */
struct window {
    struct closer* closer;
    struct weston_surface* surface;
    struct wl_list link;
    struct wl_listener commit;
    struct wl_listener destroy;
    struct wl_event_source* check; /* pending idle check after a commit */
    bool mapped;
};

static void forget_window(struct window* window) {
    if (window->check != NULL) {
        wl_event_source_remove(window->check);
    }
    wl_list_remove(&window->commit.link);
    wl_list_remove(&window->destroy.link);
    wl_list_remove(&window->link);
    free(window);
}

/* Runs once the commit that scheduled it has been handled in full, the
 * shell's mapping included. */
static void check_window(void* data) {
    struct window* window = data;
    window->check = NULL;
    struct weston_desktop_surface* desktop = weston_surface_get_desktop_surface(window->surface);
    if (window->mapped || desktop == NULL || !weston_surface_is_mapped(window->surface)) {
        return;
    }
    window->mapped = true;
    const char* app_id = weston_desktop_surface_get_app_id(desktop);
    const char* title = weston_desktop_surface_get_title(desktop);
    struct weston_geometry geometry = weston_desktop_surface_get_geometry(desktop);
    weston_log("window-closer: mapped pid=%d app_id=%s title=%s size=%dx%d\n",
               (int)weston_desktop_surface_get_pid(desktop), app_id ? app_id : "",
               title ? title : "", geometry.width, geometry.height);
}

static void on_commit(struct wl_listener* listener, void* data) {
    (void)data;
    struct window* window = wl_container_of(listener, window, commit);
    if (!window->mapped && window->check == NULL) {
        struct wl_event_loop* loop =
            wl_display_get_event_loop(window->closer->compositor->wl_display);
        window->check = wl_event_loop_add_idle(loop, check_window, window);
    }
}

static void on_surface_destroy(struct wl_listener* listener, void* data) {
    (void)data;
    struct window* window = wl_container_of(listener, window, destroy);
    forget_window(window);
}

static void on_create_surface(struct wl_listener* listener, void* data) {
    struct closer* closer = wl_container_of(listener, closer, create_surface);
    struct weston_surface* surface = data;
    struct window* window = calloc(1, sizeof *window);
    if (window == NULL) {
        return;
    }
    window->closer = closer;
    window->surface = surface;
    wl_list_insert(&closer->windows, &window->link);
    window->commit.notify = on_commit;
    wl_signal_add(&surface->commit_signal, &window->commit);
    window->destroy.notify = on_surface_destroy;
    wl_signal_add(&surface->destroy_signal, &window->destroy);
}

static void close_windows(struct closer* closer) {
    struct window* window;
    wl_list_for_each(window, &closer->windows, link) {
        struct weston_desktop_surface* desktop =
            weston_surface_get_desktop_surface(window->surface);
        if (window->mapped && desktop != NULL) {
            weston_log("window-closer: closing pid=%d\n",
                       (int)weston_desktop_surface_get_pid(desktop));
            weston_desktop_surface_close(desktop);
        }
    }
}

static void disconnect_clients(struct closer* closer) {
    /* A client's end takes its windows with it: one client at a time, the
     * list looked through afresh after each. */
    for (;;) {
        struct wl_client* client = NULL;
        struct window* window;
        wl_list_for_each(window, &closer->windows, link) {
            if (window->mapped && window->surface->resource != NULL) {
                client = wl_resource_get_client(window->surface->resource);
                break;
            }
        }
        if (client == NULL) {
            return;
        }
        pid_t pid = 0;
        wl_client_get_credentials(client, &pid, NULL, NULL);
        weston_log("window-closer: disconnecting pid=%d\n", (int)pid);
        wl_client_destroy(client);
    }
}

static int on_control(int fd, uint32_t mask, void* data) {
    (void)mask;
    struct closer* closer = data;
    char commands[16];
    ssize_t n;
    while ((n = read(fd, commands, sizeof commands)) > 0) {
        for (ssize_t i = 0; i < n; ++i) {
            if (commands[i] == 'c') {
                close_windows(closer);
            } else if (commands[i] == 'd') {
                disconnect_clients(closer);
            }
        }
    }
    return 0;
}

static void on_compositor_destroy(struct wl_listener* listener, void* data) {
    (void)data;
    struct closer* closer = wl_container_of(listener, closer, compositor_destroy);
    struct window* window;
    struct window* next;
    wl_list_for_each_safe(window, next, &closer->windows, link) {
        forget_window(window);
    }
    wl_list_remove(&closer->create_surface.link);
    wl_event_source_remove(closer->control);
    close(closer->control_fd);
    free(closer);
}

/* What Weston calls as it loads the module (its own header, which declares
 * this, is not in every release's development files). */
WL_EXPORT int wet_module_init(struct weston_compositor* compositor, int* argc, char* argv[]);

WL_EXPORT int wet_module_init(struct weston_compositor* compositor, int* argc, char* argv[]) {
    (void)argc;
    (void)argv;
    struct closer* closer = calloc(1, sizeof *closer);
    if (closer == NULL) {
        return -1;
    }
    closer->compositor = compositor;
    wl_list_init(&closer->windows);
    closer->create_surface.notify = on_create_surface;
    wl_signal_add(&compositor->create_surface_signal, &closer->create_surface);
    /* Read and write: the pipe always has a writer, so it never reads as
     * ended between the test's commands. */
    const char* control = getenv("WINDOW_CLOSER_CONTROL");
    closer->control_fd =
        control != NULL ? open(control, O_RDWR | O_NONBLOCK | O_CLOEXEC) : -1;
    struct wl_event_loop* loop = wl_display_get_event_loop(compositor->wl_display);
    closer->control = closer->control_fd >= 0
                          ? wl_event_loop_add_fd(loop, closer->control_fd, WL_EVENT_READABLE,
                                                 on_control, closer)
                          : NULL;
    if (closer->control == NULL) {
        weston_log("window-closer: no control pipe (WINDOW_CLOSER_CONTROL)\n");
        if (closer->control_fd >= 0) {
            close(closer->control_fd);
        }
        wl_list_remove(&closer->create_surface.link);
        free(closer);
        return -1;
    }
    weston_compositor_add_destroy_listener_once(compositor, &closer->compositor_destroy,
                                                on_compositor_destroy);
    weston_log("window-closer: ready\n");
    return 0;
}
