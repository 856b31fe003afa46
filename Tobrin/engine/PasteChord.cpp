#include "Tobrin/engine/PasteChord.h"

#include "Tobrin/engine/KeySynthesizer.h"
#include "Tobrin/engine/VirtualKeyCode.h"
#include "Tobrin/platform/InputEvent.h"
#include "Tobrin/platform/Pasteboard.h"

#include <utility>

using namespace Qt::Literals::StringLiterals;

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

PasteChord::PasteChord(Pasteboard &pasteboard, KeySynthesizer &keys, Scheduler &scheduler, const Workspace &workspace,
    Notice notice, KeySynthesizer::Marker marker)
    : m_pasteboard(pasteboard)
    , m_keys(keys)
    , m_scheduler(scheduler)
    , m_workspace(workspace)
    , m_notice(std::move(notice))
    , m_marker(marker)
    , m_taking(pasteboard, scheduler)
{
}

PasteChord::~PasteChord()
{
    // The program is ending before the text was taken: what the user had comes back now rather than never.
    m_taking.cancel();
    if (m_savedSelection)
        restoreSelection();
}

PasteRoute PasteChord::routeFor(const std::optional<RunningApplication> &application, const Workspace &workspace)
{
    if (!application)
        return PasteRoute::standard;
    if (pastesOnlyTheSelection(*application))
        return PasteRoute::primarySelection;
    return workspace.isTerminalEmulator(*application) ? PasteRoute::terminal : PasteRoute::standard;
}

std::optional<QString> PasteChord::notKept(const PasteboardText &read, const QString &what)
{
    if (read.unanswered)
        return what + u" could not be kept"_s;
    if (read.cut)
        return what + u" could not be kept (over %1 MB)"_s.arg(kKeptTextLimit / (1024 * 1024));
    return std::nullopt;
}

void PasteChord::send(const QString &text)
{
    switch (routeFor(m_workspace.frontmostApplication(), m_workspace)) {
    case PasteRoute::standard:
        m_keys.simulateKeyStroke(VirtualKey::v, ModifierFlag::command, m_marker);
        followTaking(PasteboardSelection::clipboard);
        return;
    case PasteRoute::terminal:
        m_keys.simulateKeyStroke(VirtualKey::v, ModifierFlag::command | ModifierFlag::shift, m_marker);
        followTaking(PasteboardSelection::clipboard);
        return;
    case PasteRoute::primarySelection:
        break;
    }
    // While a put-back is pending the selection holds our text: what it held before is known already.
    if (m_savedSelection) {
        pressThroughSelection(text);
        return;
    }
    const bool reading = !m_waiting.isEmpty();
    m_waiting.append(text);
    if (reading)
        return;
    m_pasteboard.readText(
        { .selection = PasteboardSelection::primary, .maxBytes = kKeptTextLimit, .timeout = kReadTimeout },
        [self = std::weak_ptr(m_self)](PasteboardText read) {
            if (const auto chord = self.lock())
                (*chord)->selectionRead(std::move(read));
        });
}

void PasteChord::selectionRead(PasteboardText read)
{
    const QStringList waiting = std::exchange(m_waiting, {});
    if (const std::optional<QString> problem = notKept(read, u"Selection"_s)) {
        if (m_notice)
            m_notice(*problem);
    } else {
        // Without text to put back (none, or a secret that is never read) the selection is left empty.
        m_savedSelection.emplace(read.concealed ? std::optional<QString>() : std::move(read.text));
    }
    for (const QString &text : waiting)
        pressThroughSelection(text);
    for (const std::function<void()> &then : std::exchange(m_whenIdle, {}))
        then();
}

void PasteChord::pressThroughSelection(const QString &text)
{
    m_pasteboard.setSelectionText(text);
    m_keys.simulateKeyStroke(VirtualKey::help, ModifierFlag::shift, m_marker);
    followTaking(PasteboardSelection::primary);
}

void PasteChord::followTaking(PasteboardSelection pastedFrom)
{
    // A wait for an earlier chord's text gives way: what waits for it follows the latest text.
    m_taking.start(pastedFrom, [this] { taken(); });
}

void PasteChord::taken()
{
    if (m_savedSelection)
        restoreSelection();
    for (const std::function<void()> &then : std::exchange(m_whenTaken, {}))
        then();
}

void PasteChord::restoreSelection()
{
    const std::optional<QString> saved = *std::exchange(m_savedSelection, std::nullopt);
    if (saved)
        m_pasteboard.setSelectionText(*saved);
    else
        m_pasteboard.clearSelection();
}

void PasteChord::whenIdle(std::function<void()> then)
{
    if (!m_waiting.isEmpty())
        m_whenIdle.push_back(std::move(then));
    else
        then();
}

void PasteChord::whenTaken(std::function<void()> then)
{
    if (!m_waiting.isEmpty() || m_taking.waiting())
        m_whenTaken.push_back(std::move(then));
    else
        then();
}

} // namespace tobrin
