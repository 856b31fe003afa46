#include "Tobrin/engine/PasteChord.h"

#include "Tobrin/engine/KeySynthesizer.h"
#include "Tobrin/engine/VirtualKeyCode.h"
#include "Tobrin/platform/InputEvent.h"
#include "Tobrin/platform/Pasteboard.h"

namespace tobrin {

namespace {

// Programs that paste only a selection from the keyboard, by their window class or desktop-entry id (any letter
// case). Every other terminal emulator takes the terminal route.
constexpr QStringView kPrimarySelectionPasters[] = {
    u"xterm",
    u"uxterm",
    u"debian-xterm",
    u"debian-uxterm",
    u"urxvt",
    u"urxvtc",
    u"urxvt-tabbed",
    u"rxvt",
    u"rxvt-unicode",
};

bool pastesOnlyTheSelection(const RunningApplication &application)
{
    for (const QStringView name : kPrimarySelectionPasters) {
        if (application.bundleIdentifier.compare(name, Qt::CaseInsensitive) == 0
            || application.localizedName.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

} // namespace

PasteChord::PasteChord(Pasteboard &pasteboard, KeySynthesizer &keys, Scheduler &scheduler, const Workspace &workspace)
    : m_pasteboard(pasteboard)
    , m_keys(keys)
    , m_scheduler(scheduler)
    , m_workspace(workspace)
{
}

PasteChord::~PasteChord()
{
    if (m_restoreTimer != 0)
        m_scheduler.cancel(m_restoreTimer);
}

PasteRoute PasteChord::routeFor(const std::optional<RunningApplication> &application, const Workspace &workspace)
{
    if (!application)
        return PasteRoute::standard;
    if (pastesOnlyTheSelection(*application))
        return PasteRoute::primarySelection;
    return workspace.isTerminalEmulator(*application) ? PasteRoute::terminal : PasteRoute::standard;
}

void PasteChord::send()
{
    switch (routeFor(m_workspace.frontmostApplication(), m_workspace)) {
    case PasteRoute::standard:
        m_keys.simulateKeyStroke(VirtualKey::v, ModifierFlag::command);
        return;
    case PasteRoute::terminal:
        m_keys.simulateKeyStroke(VirtualKey::v, ModifierFlag::command | ModifierFlag::shift);
        return;
    case PasteRoute::primarySelection:
        break;
    }
    if (!m_savedSelection)
        m_savedSelection = m_pasteboard.selectionText();
    m_pasteboard.setSelectionText(m_pasteboard.plainText().value_or(QString()));
    m_keys.simulateKeyStroke(VirtualKey::help, ModifierFlag::shift);
    if (m_restoreTimer != 0)
        m_scheduler.cancel(m_restoreTimer);
    m_restoreTimer = m_scheduler.after(kRestoreDelay, [this] {
        m_restoreTimer = 0;
        const std::optional<QString> saved = *m_savedSelection;
        m_savedSelection.reset();
        if (saved)
            m_pasteboard.setSelectionText(*saved);
        else
            m_pasteboard.clearSelection();
    });
}

} // namespace tobrin
