/*
 * Plays the desktop: which applications run, which is in front, and what was asked to open.
 * Requests are answered from tables and switches held in memory, and those that are carried out
 * are traced. A successful activation changes the frontmost application through the same setter a
 * test can use, and that setter can notify the activation observers.
 */
#include "Tobrin/platform/sim/SimWorkspace.h"

#include "Tobrin/platform/sim/SimTrace.h"

#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace tobrin::sim {

SimWorkspace::SimWorkspace(SimTrace &trace)
    : m_trace(trace)
{
}

std::optional<RunningApplication> SimWorkspace::runningApplication(std::int64_t processIdentifier) const
{
    for (const RunningApplication &application : m_running) {
        // Entries with pid 0 count as having no process, so looking up 0 finds nothing even when
        // such an entry is listed.
        if (application.processIdentifier != 0 && application.processIdentifier == processIdentifier)
            return application;
    }
    return std::nullopt;
}

bool SimWorkspace::activateApplication(const RunningApplication &application)
{
    // Traced before the check, so a failed activation is on record too. The check uses the passed
    // value, not the running list.
    m_trace.record(u"activate"_s,
        { { u"bundleId"_s, application.bundleIdentifier },
            { u"pid"_s, static_cast<qint64>(application.processIdentifier) } });
    if (application.isTerminated)
        return false;
    setFrontmostApplication(application);
    return true;
}

std::optional<QUrl> SimWorkspace::applicationURL(const QString &bundleIdentifier) const
{
    const auto it = m_installed.constFind(bundleIdentifier);
    if (it == m_installed.constEnd())
        return std::nullopt;
    return *it;
}

bool SimWorkspace::openURL(const QUrl &url)
{
    // Unlike activation, a refused URL leaves no trace entry and is not added to the opened list.
    // openApplication() does the same for unstartable applications.
    if (m_unhandledSchemes.contains(url.scheme()))
        return false;
    m_openedURLs.append(url);
    // Both spellings are kept because toString() decodes for reading: a space shows as a space
    // there and as %20 in the encoded form.
    m_trace.record(
        u"openURL"_s, { { u"url"_s, url.toString() }, { u"encoded"_s, QString::fromUtf8(url.toEncoded()) } });
    return true;
}

bool SimWorkspace::openApplication(const QUrl &applicationURL)
{
    if (m_unstartable.contains(applicationURL))
        return false;
    m_openedApplications.append(applicationURL);
    m_trace.record(u"openApp"_s,
        { { u"url"_s, applicationURL.toString() }, { u"encoded"_s, QString::fromUtf8(applicationURL.toEncoded()) } });
    return true;
}

QString SimWorkspace::commandName(DesktopCommand command)
{
    // There is no default case, so compilers can warn when a new command lacks a name; a value
    // outside the enumeration gives an empty string.
    switch (command) {
    case DesktopCommand::desktopLeft:
        return u"desktopLeft"_s;
    case DesktopCommand::desktopRight:
        return u"desktopRight"_s;
    case DesktopCommand::showDesktop:
        return u"showDesktop"_s;
    case DesktopCommand::hideOtherWindows:
        return u"hideOtherWindows"_s;
    case DesktopCommand::applicationWindows:
        return u"applicationWindows"_s;
    case DesktopCommand::windowOverview:
        return u"windowOverview"_s;
    case DesktopCommand::search:
        return u"search"_s;
    case DesktopCommand::dictation:
        return u"dictation"_s;
    case DesktopCommand::doNotDisturb:
        return u"doNotDisturb"_s;
    }
    return {};
}

DesktopCommandSupport SimWorkspace::desktopCommandSupport(DesktopCommand command) const
{
    const auto it = m_commandSupport.find(command);
    // Commands a test has not set count as systemChord.
    return it == m_commandSupport.end() ? DesktopCommandSupport::systemChord : it->second;
}

bool SimWorkspace::performDesktopCommand(DesktopCommand command)
{
    m_trace.record(u"desktopCommand"_s, { { u"command"_s, commandName(command) } });
    // True only for native support. Other commands are still traced but report false, so the
    // caller knows they were not performed here.
    return desktopCommandSupport(command) == DesktopCommandSupport::native;
}

Workspace::ObserverId SimWorkspace::addActivationObserver(ActivationObserver observer)
{
    const ObserverId id = m_nextId++;
    m_observers.emplace(id, std::move(observer));
    return id;
}

void SimWorkspace::removeActivationObserver(ObserverId id) { m_observers.erase(id); }

void SimWorkspace::setFrontmostApplication(std::optional<RunningApplication> application, bool notify)
{
    m_frontmost = std::move(application);
    // Clearing the frontmost application with std::nullopt notifies no one.
    if (m_frontmost && notify)
        postActivation(m_frontmost);
}

void SimWorkspace::postActivation(const std::optional<RunningApplication> &named)
{
    // An observer may remove itself or others while being called.
    std::vector<ObserverId> ids;
    // Only ids are collected, and each is looked up again before its call. With observers 1, 2 and
    // 3, if 1 removes 2, then 2 is skipped and 3 still runs; one added meanwhile waits for the
    // next activation.
    for (const auto &entry : m_observers)
        ids.push_back(entry.first);
    for (ObserverId id : ids) {
        auto it = m_observers.find(id);
        if (it != m_observers.end()) {
            // Copied because an observer that removes itself would otherwise destroy the function
            // while it is running.
            const ActivationObserver observer = it->second;
            observer(named);
        }
    }
}

} // namespace tobrin::sim
