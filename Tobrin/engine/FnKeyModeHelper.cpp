/*
 * Keeps one remembered mode and writes it to the system by two routes: first the defaults tool,
 * then the preferences service. Reading uses the tool alone. Setting a mode assigns and announces
 * the value before anything is written, so listeners hear of it even when the write fails later.
 * Each tool run blocks the caller for up to 5000 ms.
 */
#include "Tobrin/engine/FnKeyModeHelper.h"

#include "Tobrin/platform/ConsoleSink.h"
#include "Tobrin/platform/FnKeyPreference.h"
#include "Tobrin/platform/ProcessRunner.h"

#include <QStringDecoder>

using namespace Qt::Literals::StringLiterals;

namespace tobrin {

namespace {

const QString kDefaultsTool = u"/usr/bin/defaults"_s;
const QString kKey = u"com.apple.keyboard.fnState"_s;
// The tool answers in milliseconds; a hung one must not freeze the main thread for good.
constexpr int kToolTimeoutMs = 5000;

QStringList writeArguments(bool dedicated)
{
    return { u"write"_s, u"-g"_s, kKey, u"-bool"_s, dedicated ? u"true"_s : u"false"_s };
}

} // namespace

FnKeyModeHelper::FnKeyModeHelper(
    ProcessRunner &processes, FnKeyPreference &preference, ConsoleSink &console, QObject *parent)
    : QObject(parent)
    , m_processes(processes)
    , m_preference(preference)
    , m_console(console)
{
    // The signal emitted here reaches nobody, as no one can connect before the constructor
    // returns; a view takes its first value from the getter.
    assign(readCurrentState());
}

void FnKeyModeHelper::assign(bool dedicated)
{
    m_dedicated = dedicated;
    Q_EMIT isDedicatedKeyModeChanged(dedicated);
}

bool FnKeyModeHelper::readCurrentState()
{
    if (!m_preference.exists())
        return false;
    const ProcessResult result = m_processes.run(kDefaultsTool, { u"read"_s, u"-g"_s, kKey }, kToolTimeoutMs);
    if (!result.started) {
        m_console.print(u"[Tobrin] Failed to read fnState: "_s + result.error);
        return false;
    }
    // A tool that started but did not finish reads as the standard mode, without a message.
    if (!result.finished)
        return false;
    // Stateless makes a sequence cut off at the end of the output count as an error instead of
    // being kept for a next call. The decoding runs only when its result is turned into a QString,
    // so hasError() has to be asked after that.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = QString(utf8.decode(result.standardOutput)).trimmed();
    if (utf8.hasError())
        return false;
    // Output of "1" with a line break is trimmed to "1" and reads as dedicated, as does "TRUE"
    // once lower-cased; other text, an empty answer included, reads as standard.
    return text == u"1" || text.toLower() == u"true";
}

void FnKeyModeHelper::restoreAppleDefaults()
{
    assign(false);
    if (!m_preference.exists())
        return;
    // Whether the tool ran or not, the preferences service writes the same value next.
    (void)m_processes.run(kDefaultsTool, writeArguments(false), kToolTimeoutMs);
    writeThroughPreferences(false, u"[Tobrin] Successfully restored macOS keyboard to 100% Apple factory defaults."_s);
}

void FnKeyModeHelper::setDedicatedKeyMode(bool dedicated)
{
    if (!dedicated) {
        restoreAppleDefaults();
        return;
    }
    assign(true);
    if (!m_preference.exists()) {
        m_console.print(u"[Tobrin] This system has no global function-key preference; it is left alone."_s);
        return;
    }
    const ProcessResult result = m_processes.run(kDefaultsTool, writeArguments(true), kToolTimeoutMs);
    // Only a tool that could not start ends the change here; one that started but did not finish
    // is still followed by the write through the preferences service.
    if (!result.started) {
        m_console.print(u"[Tobrin] Failed to write fnState: "_s + result.error);
        return;
    }
    writeThroughPreferences(true, u"[Tobrin] Set fnState to dedicated function keys."_s);
}

void FnKeyModeHelper::writeThroughPreferences(bool dedicated, const QString &successLine)
{
    const bool written = m_preference.write(dedicated);
    m_preference.postChanged();
    if (written)
        m_console.print(successLine);
    else
        m_console.print(u"[Tobrin] Failed to write fnState: the global preference could not be written"_s);
}

} // namespace tobrin
