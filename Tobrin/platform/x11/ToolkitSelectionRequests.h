#pragma once

#include "Tobrin/platform/Pasteboard.h"
#include "Tobrin/platform/desktop/DesktopPasteboard.h"

#include <QAbstractNativeEventFilter>

#include <cstdint>
#include <functional>
#include <memory>

namespace tobrin::x11 {

// Hears the requests of other programs for the clipboard and the primary selection that the toolkit holds for the
// program: they come to the toolkit's own connection, which answers them. A paste's target asks for the text only
// when it pastes, so its request tells that the pasted text is being taken. Main thread only.
class ToolkitSelectionRequests : public QAbstractNativeEventFilter {
public:
    using Heard = std::function<void(PasteboardSelection selection)>;

    // Calls `heard` for each request for the text of either selection (not for the list of its formats or the time
    // it was taken), just before the toolkit answers it; null where the toolkit is not on an X server.
    static std::unique_ptr<ToolkitSelectionRequests> watch(Heard heard);
    // The watch that makes the pasteboard tell when its text is taken; null, and the pasteboard tells nothing, where
    // there is none. The pasteboard outlives it.
    static std::unique_ptr<ToolkitSelectionRequests> tellTaking(desktop::DesktopPasteboard &pasteboard);

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

private:
    ToolkitSelectionRequests(std::uint32_t clipboard, std::uint32_t targets, std::uint32_t timestamp, Heard heard);

    std::uint32_t m_clipboard;
    std::uint32_t m_targets;
    std::uint32_t m_timestamp;
    Heard m_heard;
};

} // namespace tobrin::x11
