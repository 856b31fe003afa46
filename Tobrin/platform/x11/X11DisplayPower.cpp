/*
 * Each call opens the display, queries or commands its DPMS extension and closes the connection
 * again on every return path, so only the display name outlives a call.
 */
#include "Tobrin/platform/x11/X11DisplayPower.h"

#include <X11/Xlib.h>
#include <X11/extensions/dpms.h>
#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace tobrin::x11 {

namespace {

// unique_ptr calls this for non-null pointers only, so a failed open never reaches XCloseDisplay.
struct DisplayCloser {
    void operator()(Display *display) const { XCloseDisplay(display); }
};
using DisplayHandle = std::unique_ptr<Display, DisplayCloser>;

DisplayHandle openDisplay(const QByteArray &name)
{
    return DisplayHandle(XOpenDisplay(name.isEmpty() ? nullptr : name.constData()));
}

} // namespace

X11DisplayPower::X11DisplayPower(QByteArray displayName)
    : m_displayName(std::move(displayName))
{
}

std::optional<QString> X11DisplayPower::sleepDisplays() const
{
    const DisplayHandle display = openDisplay(m_displayName);
    if (!display)
        return u"no X display"_s;
    int eventBase = 0;
    int errorBase = 0;
    // A server may have the extension yet drive displays without power management, hence the
    // second test.
    if (!DPMSQueryExtension(display.get(), &eventBase, &errorBase) || !DPMSCapable(display.get()))
        return u"the display server cannot turn displays off"_s;
    // Forcing a level only works while power management is on; it stays on afterwards, as desktops expect.
    DPMSEnable(display.get());
    if (!DPMSForceLevel(display.get(), DPMSModeOff))
        return u"the display server refused"_s;
    // Neither request above has a reply, so this round trip makes the server handle both before
    // success is reported.
    XSync(display.get(), False);
    return std::nullopt;
}

bool X11DisplayPower::displaysAreOff() const
{
    const DisplayHandle display = openDisplay(m_displayName);
    if (!display)
        return false;
    int eventBase = 0;
    int errorBase = 0;
    if (!DPMSQueryExtension(display.get(), &eventBase, &errorBase))
        return false;
    CARD16 level = 0;
    BOOL enabled = False;
    // The level counts only while power management is enabled, and standby or suspend is not off:
    // enabled at DPMSModeStandby gives false.
    return DPMSInfo(display.get(), &level, &enabled) && enabled && level == DPMSModeOff;
}

} // namespace tobrin::x11
