/*
 * Records key combinations into a stored list and offers the rows, texts, presets and test around
 * it. A start call sets the mode, key-downs then become entries, and a single or repeated
 * recording ends itself after one key while a sequence runs until it is stopped. The list and
 * playback mode live in the store: changes read the list, alter a copy and write it back whole.
 * Listeners redraw on changed(), while recordingChanged() marks just the passage between idle and
 * recording.
 */
#include "Tobrin/configuration_views/ShortcutRecorder.h"

#include "Tobrin/engine/ShortcutPlaying.h"

#include <QUuid>

#include <algorithm>
#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace tobrin {

namespace {

// One bit for each modifier, tested separately, so other bits in the flags are ignored: 0x120000
// reads as Shift plus Command.
constexpr std::uint64_t kShift = 0x20000;
constexpr std::uint64_t kControl = 0x40000;
constexpr std::uint64_t kOption = 0x80000;
constexpr std::uint64_t kCommand = 0x100000;

struct KeyName {
    std::uint16_t keyCode;
    QStringView name;
};

// Searched before the typed characters are considered, because these keys give none that read
// well: Space would show as a blank. The search is linear, so the order of rows is free.
constexpr KeyName kKeyNames[] = {
    { 36, u"Return" },
    { 48, u"Tab" },
    { 49, u"Space" },
    { 51, u"Delete" },
    { 53, u"Esc" },
    { 71, u"Clear" },
    { 76, u"Enter" },
    { 96, u"F5" },
    { 97, u"F6" },
    { 98, u"F7" },
    { 99, u"F3" },
    { 100, u"F8" },
    { 101, u"F9" },
    { 103, u"F11" },
    { 109, u"F10" },
    { 111, u"F12" },
    { 115, u"Home" },
    { 116, u"Page Up" },
    { 117, u"Fwd Delete" },
    { 118, u"F4" },
    { 119, u"End" },
    { 120, u"F2" },
    { 121, u"Page Down" },
    { 122, u"F1" },
    { 123, u"←" },
    { 124, u"→" },
    { 125, u"↓" },
    { 126, u"↑" },
};

// The modifier keys themselves: right Command, Command, Shift, Caps Lock, Option, Control and the right-hand ones.
constexpr std::uint16_t kModifierKeys[] = { 54, 55, 56, 57, 58, 59, 60, 61, 62 };

// The flags go in the order command, option, control, shift, which differs from the order of the
// chips in rows(). Being plain bools, swapped ones would still compile.
CustomShortcut combination(
    std::uint16_t keyCode, const QString &display, bool command, bool option, bool control, bool shift)
{
    return CustomShortcut { .id = QUuid::createUuid(),
        .command = command,
        .option = option,
        .control = control,
        .shift = shift,
        .keyCode = keyCode,
        .keyDisplay = display };
}

} // namespace

ShortcutRecorder::ShortcutRecorder(
    std::unique_ptr<ShortcutStore> store, Scheduler &scheduler, ShortcutPlaying &player, QObject *parent)
    : QObject(parent)
    , m_store(std::move(store))
    , m_scheduler(scheduler)
    , m_player(player)
{
}

ShortcutRecorder::~ShortcutRecorder()
{
    // The pending callbacks hold a pointer to this object, so they must not fire once it is gone.
    for (Scheduler::TimerId id : m_timers)
        m_scheduler.cancel(id);
}

void ShortcutRecorder::setMode(Mode mode, std::optional<qsizetype> target)
{
    // The old state is taken before the change, and both fields are set before any signal, so
    // listeners see the new mode. Going from single to sequence emits only changed(), as recording
    // never paused.
    const bool was = isRecording();
    m_mode = mode;
    m_target = target;
    if (was != isRecording())
        Q_EMIT recordingChanged(isRecording());
    Q_EMIT changed();
}

void ShortcutRecorder::startSingleCapture() { setMode(Mode::single, std::nullopt); }

void ShortcutRecorder::startSequenceCapture() { setMode(Mode::sequence, std::nullopt); }

// The index is not checked here but when the key arrives, since the list may change in between.
void ShortcutRecorder::startRerecord(qsizetype index) { setMode(Mode::rerecord, index); }

void ShortcutRecorder::stopRecording()
{
    // Stopping when already idle emits nothing.
    if (m_mode == Mode::idle && !m_target)
        return;
    setMode(Mode::idle, std::nullopt);
}

void ShortcutRecorder::capture(const QList<CustomShortcut> &list)
{
    m_store->setShortcuts(list, ShortcutStore::Use::notCounted);
}

bool ShortcutRecorder::handleKeyDown(const RecorderKeyPress &press)
{
    if (!isRecording())
        return false;
    const QString characters = press.characters.toUpper();
    // A modifier pressed alone is swallowed without ending the recording. Otherwise the Shift
    // pressed on the way to Shift-A would be stored as the key.
    if (characters.isEmpty() && std::ranges::find(kModifierKeys, press.keyCode) != std::end(kModifierKeys))
        return true;
    const std::uint64_t flags = press.modifierFlags;
    const bool anyModifier = (flags & (kCommand | kOption | kControl | kShift)) != 0;
    // Key code 0 is also the A key, so the code alone cannot mark an empty event; only without
    // characters and modifiers is it passed on.
    if (!anyModifier && characters.isEmpty() && press.keyCode == 0)
        return false;

    const CustomShortcut captured = combination(press.keyCode, formatKeyDisplay(characters, press.keyCode),
        (flags & kCommand) != 0, (flags & kOption) != 0, (flags & kControl) != 0, (flags & kShift) != 0);
    QList<CustomShortcut> list = m_store->shortcuts();
    switch (m_mode) {
    case Mode::rerecord:
        // The row may have gone meanwhile (a removal or a preset); then nothing is stored.
        if (m_target && *m_target >= 0 && *m_target < list.size()) {
            // Replaces the whole entry, its id included.
            list[*m_target] = captured;
            capture(list);
        }
        // The recording ends even when the row was gone, so it cannot wait on a row that no longer
        // exists.
        stopRecording();
        break;
    case Mode::sequence:
        list.append(captured);
        capture(list);
        // The sequence stays open, so the redraw is signalled here; the other modes get theirs
        // from stopRecording().
        Q_EMIT changed();
        break;
    case Mode::single:
    case Mode::idle:
        list.append(captured);
        capture(list);
        stopRecording();
        break;
    }
    return true;
}

QString ShortcutRecorder::formatKeyDisplay(const QString &characters, std::uint16_t keyCode)
{
    // Code 49 gives "Space" whatever the characters are, code 8 with "C" gives "C", and code 200
    // without characters gives "Key(200)".
    for (const KeyName &key : kKeyNames) {
        if (key.keyCode == keyCode)
            return key.name.toString();
    }
    if (!characters.isEmpty())
        return characters;
    return u"Key(%1)"_s.arg(keyCode);
}

QList<ShortcutRecorder::Row> ShortcutRecorder::rows() const
{
    QList<Row> out;
    const QList<CustomShortcut> list = m_store->shortcuts();
    for (qsizetype i = 0; i < list.size(); ++i) {
        const CustomShortcut &shortcut = list.at(i);
        QStringList chips;
        if (shortcut.control)
            chips.append(u"⌃"_s);
        if (shortcut.option)
            chips.append(u"⌥"_s);
        if (shortcut.shift)
            chips.append(u"⇧"_s);
        if (shortcut.command)
            chips.append(u"⌘"_s);
        // Badges count from 1. The last field is true only for the row being recorded again;
        // without a target the comparison is false.
        out.append(
            Row { u"Key %1"_s.arg(i + 1), chips, shortcut.keyDisplay.isEmpty() ? u"?"_s : shortcut.keyDisplay.toUpper(),
                m_mode == Mode::rerecord && m_target == i });
    }
    return out;
}

void ShortcutRecorder::removeRow(qsizetype index)
{
    QList<CustomShortcut> list = m_store->shortcuts();
    if (index < 0 || index >= list.size())
        return;
    list.removeAt(index);
    m_store->setShortcuts(list, ShortcutStore::Use::counted);
    Q_EMIT changed();
}

void ShortcutRecorder::clear()
{
    // The playback mode is kept; only the list is emptied.
    m_store->setShortcuts({}, ShortcutStore::Use::counted);
    Q_EMIT changed();
}

// With fewer than two keys there is no order to choose, so the selector is hidden.
bool ShortcutRecorder::showsPlaybackSelector() const { return m_store->shortcuts().size() >= 2; }

QString ShortcutRecorder::playbackTitle() const
{
    return u"TRIGGER BEHAVIOR (%1 KEYS)"_s.arg(m_store->shortcuts().size());
}

QString ShortcutRecorder::playbackDescription() const
{
    const qsizetype n = m_store->shortcuts().size();
    if (m_store->playbackMode() == MultiKeyPlaybackMode::sequential)
        return u"Plays each of the %1 keys one after another in order."_s.arg(n);
    return u"Presses and holds all %1 keys together at once."_s.arg(n);
}

void ShortcutRecorder::choosePlaybackMode(MultiKeyPlaybackMode mode)
{
    m_store->setPlaybackMode(mode);
    Q_EMIT changed();
}

QList<ShortcutRecorder::Preset> ShortcutRecorder::presets()
{
    using enum MultiKeyPlaybackMode;
    // Each call builds entries with new ids. Presets of one combination carry a mode too, because
    // applyPreset() writes the mode every time.
    return {
        { u"⌘ ⌥ Esc (Force Quit)"_s, { combination(53, u"Esc"_s, true, true, false, false) }, simultaneous },
        { u"⌘ ⇧ 4 (Capture Area)"_s, { combination(21, u"4"_s, true, false, false, true) }, simultaneous },
        { u"3 Keys (⌃ ⌥ Space)"_s, { combination(49, u"Space"_s, false, true, true, false) }, simultaneous },
        { u"3 Keys (A + B + C)"_s,
            { combination(0, u"A"_s, false, false, false, false), combination(11, u"B"_s, false, false, false, false),
                combination(8, u"C"_s, false, false, false, false) },
            simultaneous },
        { u"Copy & Paste (⌘C then ⌘V)"_s,
            { combination(8, u"C"_s, true, false, false, false), combination(9, u"V"_s, true, false, false, false) },
            sequential },
    };
}

void ShortcutRecorder::applyPreset(qsizetype index)
{
    const QList<Preset> all = presets();
    if (index < 0 || index >= all.size())
        return;
    const Preset &preset = all.at(index);
    // One preset is one use: the mode's write counts it.
    m_store->setShortcuts(preset.shortcuts, ShortcutStore::Use::notCounted);
    m_store->setPlaybackMode(preset.mode);
    Q_EMIT changed();
}

QString ShortcutRecorder::bannerPrompt() const
{
    if (m_mode == Mode::sequence)
        return u"Press keys on keyboard sequentially..."_s;
    // A target is set only by startRerecord(), so this tells a new key from a replaced one.
    if (!m_target)
        return u"Press key combo on keyboard..."_s;
    return u"Press new key combo..."_s;
}

QString ShortcutRecorder::recordButtonText() const
{
    return m_store->shortcuts().isEmpty() ? u"Click to record shortcut"_s : u"+ Add another key"_s;
}

bool ShortcutRecorder::showsClearButton() const { return !isRecording() && !m_store->shortcuts().isEmpty(); }

bool ShortcutRecorder::showsTest() const { return showsClearButton(); }

QString ShortcutRecorder::testButtonText() const
{
    const qsizetype n = m_store->shortcuts().size();
    if (n < 2)
        return u"Test Key Shortcut"_s;
    return u"Test %1 Keys (%2)"_s.arg(n).arg(shortLabel(m_store->playbackMode()));
}

void ShortcutRecorder::test()
{
    QList<CustomShortcut> valid;
    for (const CustomShortcut &shortcut : m_store->shortcuts()) {
        // Entries without a key are skipped, and the feedback counts what is left: three rows with
        // one keyless give "Fired 2 keys".
        if (shortcut.hasKey())
            valid.append(shortcut);
    }
    if (valid.isEmpty())
        return;
    // Read once so that the playback and the feedback text name the same mode.
    const MultiKeyPlaybackMode mode = m_store->playbackMode();
    m_player.executeMultiKeyShortcuts(valid, mode);
    m_feedback = u"Fired %1 keys (%2)!"_s.arg(valid.size())
                     .arg(mode == MultiKeyPlaybackMode::simultaneous ? u"Simultaneous"_s : u"Sequential"_s);
    Q_EMIT changed();
    // Each test clears 1.8 s after itself; a later test does not put the earlier clearing off.
    auto id = std::make_shared<Scheduler::TimerId>();
    *id = m_scheduler.after(kFeedbackSeconds, [this, id] {
        // The id is known only after the timer is made, hence the shared cell filled by then.
        // Dropping it here leaves the destructor only timers still pending.
        std::erase(m_timers, *id);
        m_feedback.reset();
        Q_EMIT changed();
    });
    // Tests at 0 s and 1 s clear at 1.8 s and 2.8 s, so the first clearing also takes the second
    // text away.
    m_timers.push_back(*id);
}

} // namespace tobrin
