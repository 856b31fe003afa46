// Puts many managed windows on the display for the window-walk benchmark: one large window at the back, then N
// small ones in front of it, each with an application name of its own (WM_CLASS "benchwindowI", "BenchWindowI").
// Prints "ready" once the server has them all and keeps them until its standard input closes.
// Usage: bench-many-windows N

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

void makeWindow(Display *display, int x, int y, unsigned width, unsigned height, const std::string &name)
{
    const int screen = DefaultScreen(display);
    const Window window = XCreateSimpleWindow(display, RootWindow(display, screen), x, y, width, height, 0,
        BlackPixel(display, screen), WhitePixel(display, screen));
    std::string instance = "bench" + name;
    std::string className = "Bench" + name;
    XClassHint hint { instance.data(), className.data() };
    XSetClassHint(display, window, &hint);
    XStoreName(display, window, instance.c_str());
    XMapWindow(display, window);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2)
        return 2;
    const int count = std::atoi(argv[1]);
    Display *display = XOpenDisplay(nullptr);
    if (!display || count < 0)
        return 1;
    makeWindow(display, 20, 20, 900, 600, "large");
    for (int i = 0; i < count; ++i)
        makeWindow(display, 40 + (i % 20) * 50, 40 + (i / 20 % 12) * 50, 60, 40, "window" + std::to_string(i));
    XSync(display, False);
    std::puts("ready");
    std::fflush(stdout);
    char buffer[64];
    while (read(STDIN_FILENO, buffer, sizeof buffer) > 0) { }
    XCloseDisplay(display);
    return 0;
}
