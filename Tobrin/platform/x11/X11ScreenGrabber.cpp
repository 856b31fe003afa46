/*
 * Copies pixels of the default screen's root window into a QImage and finds the outer frame of the
 * active window. Each grab or frame query opens its own display connection, which its handle
 * closes on every return path. Around requests that may fail, both swap in an error handler that
 * ignores errors, then sync and put the earlier one back.
 */
#include "Tobrin/platform/x11/X11ScreenGrabber.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <memory>

namespace tobrin::x11 {

namespace {

struct DisplayCloser {
    void operator()(Display *display) const { XCloseDisplay(display); }
};
using DisplayHandle = std::unique_ptr<Display, DisplayCloser>;

// A window that vanished meanwhile makes a request fail; that must not end the process.
int ignoreErrors(Display *, XErrorEvent *) { return 0; }

// Takes ownership of the image and destroys it once the pixels are copied; null, as from a failed
// XGetImage, gives a null QImage.
QImage toImage(XImage *image)
{
    if (!image)
        return {};
    QImage out;
    if (image->bits_per_pixel == 32 && image->red_mask == 0xff0000 && image->green_mask == 0xff00
        && image->blue_mask == 0xff) {
        // The view only borrows the XImage's memory, so the deep copy must be made before
        // XDestroyImage frees it.
        const QImage view(reinterpret_cast<const uchar *>(image->data), image->width, image->height,
            image->bytes_per_line, QImage::Format_RGB32);
        out = view.copy();
    } else {
        // Unusual visuals: pixel by pixel through the masks.
        out = QImage(image->width, image->height, QImage::Format_RGB32);
        // Scales a channel to 0..255. With mask 0xf800 the shift is 11 and the maximum 31, so a
        // channel value of 16 gives 16 * 255 / 31 = 131. An empty mask returns early, since the
        // shift loop would find no set bit.
        const auto channel = [](unsigned long pixel, unsigned long mask) {
            if (mask == 0)
                return 0;
            int shift = 0;
            while (((mask >> shift) & 1UL) == 0)
                ++shift;
            const unsigned long max = mask >> shift;
            return static_cast<int>(((pixel & mask) >> shift) * 255UL / max);
        };
        for (int y = 0; y < image->height; ++y)
            for (int x = 0; x < image->width; ++x) {
                const unsigned long pixel = XGetPixel(image, x, y);
                out.setPixel(x, y,
                    qRgb(channel(pixel, image->red_mask), channel(pixel, image->green_mask),
                        channel(pixel, image->blue_mask)));
            }
    }
    XDestroyImage(image);
    return out;
}

} // namespace

X11ScreenGrabber::X11ScreenGrabber(QByteArray displayName)
    : m_displayName(std::move(displayName))
{
}

// The oversized square is cut down to the root window's size in grab().
QImage X11ScreenGrabber::grabScreen() const { return grab(QRect(0, 0, 1 << 15, 1 << 15)); }

QImage X11ScreenGrabber::grab(const QRect &area) const
{
    const DisplayHandle display(XOpenDisplay(m_displayName.isEmpty() ? nullptr : m_displayName.constData()));
    if (!display)
        return {};
    const int screen = DefaultScreen(display.get());
    const QRect root(0, 0, DisplayWidth(display.get(), screen), DisplayHeight(display.get(), screen));
    const QRect clipped = area.intersected(root);
    if (clipped.isEmpty())
        return {};
    XErrorHandler previous = XSetErrorHandler(ignoreErrors);
    XImage *image = XGetImage(display.get(), RootWindow(display.get(), screen), clipped.x(), clipped.y(),
        static_cast<unsigned>(clipped.width()), static_cast<unsigned>(clipped.height()), AllPlanes, ZPixmap);
    // Xlib's error handler is global to the process, so pending errors are drained while the
    // ignoring one is still installed.
    XSync(display.get(), False);
    XSetErrorHandler(previous);
    return toImage(image);
}

std::optional<QRect> X11ScreenGrabber::activeWindowFrame() const
{
    const DisplayHandle display(XOpenDisplay(m_displayName.isEmpty() ? nullptr : m_displayName.constData()));
    if (!display)
        return std::nullopt;
    Display *dpy = display.get();
    const Window root = DefaultRootWindow(dpy);
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char *data = nullptr;
    const Atom activeAtom = XInternAtom(dpy, "_NET_ACTIVE_WINDOW", False);
    if (XGetWindowProperty(dpy, root, activeAtom, 0, 1, False, XA_WINDOW, &type, &format, &count, &after, &data)
            != Success
        || !data) {
        return std::nullopt;
    }
    // Xlib hands format 32 items over as longs, the size of a Window, even where a long has 64
    // bits.
    Window window = count == 1 && format == 32 ? *reinterpret_cast<Window *>(data) : None;
    XFree(data);
    if (window == None)
        return std::nullopt;
    XErrorHandler previous = XSetErrorHandler(ignoreErrors);
    // The window manager's frame is the ancestor right below the root.
    std::optional<QRect> frame;
    // Climbs from the client window through its parents; the bound of 32 ends the walk, and a
    // failed query leaves the frame unset.
    for (int depth = 0; depth < 32; ++depth) {
        Window rootReturn = None;
        Window parent = None;
        Window *children = nullptr;
        unsigned childCount = 0;
        if (!XQueryTree(dpy, window, &rootReturn, &parent, &children, &childCount))
            break;
        if (children)
            XFree(children);
        if (parent == root || parent == None) {
            XWindowAttributes attributes;
            // X sizes leave out the border while the position is the border's outer corner: width
            // 800 with border 2 gives 804.
            if (XGetWindowAttributes(dpy, window, &attributes))
                frame = QRect(attributes.x, attributes.y, attributes.width + 2 * attributes.border_width,
                    attributes.height + 2 * attributes.border_width);
            break;
        }
        window = parent;
    }
    XSync(dpy, False);
    XSetErrorHandler(previous);
    return frame;
}

} // namespace tobrin::x11
