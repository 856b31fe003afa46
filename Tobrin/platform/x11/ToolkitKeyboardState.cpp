#include "Tobrin/platform/x11/ToolkitKeyboardState.h"

#include "Tobrin/platform/x11/ToolkitRequest.h"

#include <QGuiApplication>
#include <QPlatformSurfaceEvent>
#include <QWindow>

#include <X11/extensions/XKB.h>
#include <X11/extensions/XKBproto.h>
#include <xcb/xcb.h>
#include <xcb/xcbext.h>

namespace tobrin::x11 {

namespace {

// The keyboard events the toolkit selects, and the parts of the keymap whose change it hears. The server announces
// a new keyboard (and the toolkit reads the keymap anew) whenever keys come from another device than the last ones,
// as when the program types through XTest right after the user's press.
constexpr unsigned kToolkitEvents = XkbNewKeyboardNotifyMask | XkbMapNotifyMask | XkbStateNotifyMask;
constexpr unsigned kToolkitMapParts = XkbKeyTypesMask | XkbKeySymsMask | XkbModifierMapMask | XkbExplicitComponentsMask
    | XkbKeyActionsMask | XkbKeyBehaviorsMask | XkbVirtualModsMask | XkbVirtualModMapMask;

// Known by name; its numbers are asked of the toolkit's connection.
xcb_extension_t s_xkb { "XKEYBOARD", 0 };

} // namespace

ToolkitKeyboardState::ToolkitKeyboardState()
{
    xcb_connection_t *connection = toolkitConnection();
    if (!connection)
        return;
    const xcb_query_extension_reply_t *xkb = xcb_get_extension_data(connection, &s_xkb);
    if (!xkb || !xkb->present)
        return;
    m_xkbOpcode = xkb->major_opcode;
    m_xkbEventBase = xkb->first_event;
    // The toolkit takes state events only of the core keyboard, by the device's own number.
    xkbGetDeviceInfoReq request {};
    request.xkbReqType = X_kbGetDeviceInfo;
    request.deviceSpec = XkbUseCoreKbd;
    if (const ToolkitReply reply = askToolkit(connection, m_xkbOpcode, &request, sz_xkbGetDeviceInfoReq))
        m_coreKeyboard = static_cast<const xkbGetDeviceInfoReply *>(reply.get())->deviceID;
    if (!m_coreKeyboard)
        return;
    m_toolkit = connection;
    m_root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, &ToolkitKeyboardState::follow);
    follow(QGuiApplication::focusWindow());
}

ToolkitKeyboardState::~ToolkitKeyboardState() { setHears(true); }

void ToolkitKeyboardState::follow(QWindow *focusWindow)
{
    if (m_focusWindow)
        m_focusWindow->removeEventFilter(this);
    m_focusWindow = focusWindow;
    if (focusWindow)
        focusWindow->installEventFilter(this);
    setHears(focusWindow != nullptr);
}

bool ToolkitKeyboardState::eventFilter(QObject *watched, QEvent *event)
{
    // The toolkit forgets its focus window with its platform window and tells no one: the keyboard has gone from
    // the program's windows all the same.
    if (watched == m_focusWindow && event->type() == QEvent::PlatformSurface
        && static_cast<QPlatformSurfaceEvent *>(event)->surfaceEventType()
            == QPlatformSurfaceEvent::SurfaceAboutToBeDestroyed)
        follow(nullptr);
    return QObject::eventFilter(watched, event);
}

void ToolkitKeyboardState::setHears(bool hears)
{
    if (!m_toolkit || hears == m_hears)
        return;
    m_hears = hears;
    // The keyboard events as the toolkit selects them, or none.
    xkbSelectEventsReq select {};
    select.xkbReqType = X_kbSelectEvents;
    select.deviceSpec = XkbUseCoreKbd;
    select.affectWhich = kToolkitEvents;
    select.clear = hears ? 0 : kToolkitEvents;
    select.selectAll = hears ? kToolkitEvents : 0;
    select.affectMap = kToolkitMapParts;
    select.map = hears ? kToolkitMapParts : 0;
    sendToolkitRequest(m_toolkit, m_xkbOpcode, &select, sz_xkbSelectEventsReq);
    if (hears) {
        // An event sent to a window with no mask goes to the client that made the window: the toolkit, here told
        // that the keymap changed, reads it and the state after the selection above.
        const xcb_window_t window = xcb_generate_id(m_toolkit);
        xcb_create_window(
            m_toolkit, 0, window, m_root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
        xkbMapNotify changed {};
        changed.type = m_xkbEventBase;
        changed.xkbType = XkbMapNotify;
        changed.deviceID = *m_coreKeyboard;
        changed.changed = XkbAllClientInfoMask;
        changed.minKeyCode = XkbMinLegalKeyCode;
        changed.maxKeyCode = XkbMaxLegalKeyCode;
        static_assert(sizeof changed == 32);
        xcb_send_event(m_toolkit, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char *>(&changed));
        xcb_destroy_window(m_toolkit, window);
    }
    xcb_flush(m_toolkit);
}

} // namespace tobrin::x11
