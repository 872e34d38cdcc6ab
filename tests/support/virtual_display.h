#pragma once
// A private X server for the tests that look at real windows, and the child
// processes they start.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <utility>
#include <vector>

// Last: Xlib's macros (None, Status, True...) would clash with the headers above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace test_display {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// A child process, asked to end and reaped unless it has been waited for.
// SIGTERM lets an X server remove its socket and lock file; only one that
// has not ended after ten seconds is killed.
class Child {
public:
    // Runs argv in folder with the extra environment; keepFd stays open in the
    // child; quiet sends its output nowhere.
    Child(const std::vector<std::string>& argv, const std::string& folder,
          const std::vector<std::pair<std::string, std::string>>& env, int keepFd = -1, bool quiet = false) {
        pid_ = fork();
        if (pid_ != 0) return;
        if (!folder.empty() && chdir(folder.c_str()) != 0) _exit(127);
        for (const auto& [name, value] : env) setenv(name.c_str(), value.c_str(), 1);
        if (quiet) {
            const int null = open("/dev/null", O_WRONLY);
            dup2(null, STDOUT_FILENO);
            dup2(null, STDERR_FILENO);
        }
        for (int fd = 3; fd < 256; ++fd) {
            if (fd != keepFd) close(fd);
        }
        std::vector<char*> args;
        for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execvp(args[0], args.data());
        _exit(127);
    }
    ~Child() {
        if (pid_ <= 0 || exited_) return;
        kill(pid_, SIGTERM);
        if (!exitCode(10s)) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    pid_t pid() const { return pid_; }
    bool running() {
        if (exited_) return false;
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) != pid_) return true;
        exited_ = true;
        status_ = status;
        return false;
    }
    // The exit code once it has ended within the deadline; -1 for a signal, nullopt while it runs.
    std::optional<int> exitCode(Clock::duration within) {
        const auto deadline = Clock::now() + within;
        while (running() && Clock::now() < deadline) std::this_thread::sleep_for(10ms);
        if (!exited_) return std::nullopt;
        return WIFEXITED(status_) ? WEXITSTATUS(status_) : -1;
    }

private:
    pid_t pid_ = -1;
    bool exited_ = false;
    int status_ = 0;
};

// Polls check every 20 ms until it holds or the deadline passes.
inline bool waitFor(Clock::duration within, const std::function<bool()>& check) {
    const auto deadline = Clock::now() + within;
    while (Clock::now() < deadline) {
        if (check()) return true;
        std::this_thread::sleep_for(20ms);
    }
    return check();
}

// Xvfb on a free display number it picks itself (never a fixed one, which may
// be someone else's).
struct VirtualDisplay {
    explicit VirtualDisplay(int width = 640, int height = 480) : width(width), height(height) {
        int fds[2];
        if (pipe(fds) != 0) return;
        server = std::make_unique<Child>(
            std::vector<std::string>{"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0",
                                     std::to_string(width) + "x" + std::to_string(height) + "x24", "-nolisten", "tcp"},
            "", std::vector<std::pair<std::string, std::string>>{}, fds[1], true);
        close(fds[1]);
        std::string number;
        pollfd p{fds[0], POLLIN, 0};
        char c = 0;
        while (poll(&p, 1, 10000) == 1 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        close(fds[0]);
        if (number.empty()) return;
        name = ":" + number;
        // The game may replace its window while we look (going full screen):
        // a request on a window that has just gone is no reason to stop.
        XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
        x = XOpenDisplay(name.c_str());
    }
    ~VirtualDisplay() {
        if (x) XCloseDisplay(x);
    }

    // The screen as 0xRRGGBB values, row by row.
    std::vector<uint32_t> screenshot() const {
        const Window root = DefaultRootWindow(x);
        XImage* image = XGetImage(x, root, 0, 0, width, height, AllPlanes, ZPixmap);
        std::vector<uint32_t> pixels;
        if (!image) return pixels;
        for (int py = 0; py < height; ++py)
            for (int px = 0; px < width; ++px) pixels.push_back(uint32_t(XGetPixel(image, px, py)) & 0xFFFFFF);
        XDestroyImage(image);
        return pixels;
    }

    // The top-level window named ORQ, or 0.
    Window gameWindow() const {
        Window root = 0, parent = 0, *children = nullptr;
        unsigned count = 0;
        Window found = 0;
        if (!XQueryTree(x, DefaultRootWindow(x), &root, &parent, &children, &count)) return 0;
        for (unsigned i = 0; i < count; ++i) {
            char* title = nullptr;
            XWindowAttributes a;
            if (XGetWindowAttributes(x, children[i], &a) && a.map_state == IsViewable &&
                XFetchName(x, children[i], &title) && title) {
                if (std::string(title) == "ORQ") found = children[i];
                XFree(title);
            }
        }
        if (children) XFree(children);
        return found;
    }

    // What a window manager sends when the player closes the window.
    void closeWindow(Window w) const {
        XEvent e{};
        e.xclient.type = ClientMessage;
        e.xclient.window = w;
        e.xclient.message_type = XInternAtom(x, "WM_PROTOCOLS", False);
        e.xclient.format = 32;
        e.xclient.data.l[0] = static_cast<long>(XInternAtom(x, "WM_DELETE_WINDOW", False));
        e.xclient.data.l[1] = CurrentTime;
        XSendEvent(x, w, False, NoEventMask, &e);
        XFlush(x);
    }

    void press(const std::string& key) const {
        EXPECT_EQ(std::system(("DISPLAY=" + name + " xdotool key " + key).c_str()), 0) << "xdotool key " << key;
    }

    int width;
    int height;
    std::unique_ptr<Child> server;
    std::string name;
    Display* x = nullptr;
};

}  // namespace test_display
