#pragma once

#include "Tobrin/engine/ActionOperations.h"
#include "Tobrin/model/ConfiguredAction.h"

#include <QString>
#include <QUrl>

#include <optional>

namespace tobrin {

class StatusLine;
class KeySynthesizer;
class Pasteboard;
class Scheduler;
class TestEnvironment;
class UserFolders;
class Workspace;

// Opens things outside the program: applications by bundle identifier, path or name, web pages in the default
// browser, and the web AI assistant with the text just copied. Every open request goes through the workspace
// and is fire-and-forget. Main thread only.
class AppLauncher : public ApplicationOperations {
public:
    // Opened for a web-page action with no address of its own.
    static constexpr QStringView kDefaultWebPage = u"https://www.google.com";
    // The AI assistant's page; the copied text goes in its query parameter q.
    static constexpr QStringView kAssistantAddress = u"https://gemini.google.com/app";
    // Shown when an application to open is not installed.
    static constexpr QStringView kNoApplicationText = u"No App Configured";
    // Shown, followed by the application's name, when its entry is there but its program is not.
    static constexpr QStringView kProgramMissingText = u"Program not found: ";
    // Shown when a web page cannot be opened because no browser is installed.
    static constexpr QStringView kNoBrowserText = u"No web browser installed";
    // How long the assistant waits after its copy before it reads the pasteboard.
    static constexpr double kCopyReadDelay = 0.12;
    // The copied text is read up to this size, giving the program that copied this long for each answer.
    static constexpr qsizetype kCopyReadLimit = 1024 * 1024;
    static constexpr double kCopyReadTimeout = 1.0;

    AppLauncher(Workspace &workspace, const UserFolders &folders, Pasteboard &pasteboard, KeySynthesizer &keys,
        Scheduler &scheduler, const TestEnvironment &testEnvironment, StatusLine &statusLine);

    // Opens the installed application with the bundle identifier, else the one at the path (when it exists);
    // nothing in a test run. When neither can be opened, shows "No App Configured".
    void launchApp(const QString &bundleId, const QString &path) override;

    // Brings up the application the configuration names: a running one by bundle identifier is activated, else
    // it is opened by identifier, then by path, then by name from the applications folders; the status line says
    // which. Without any, shows "No App Configured" and opens the applications folder. Nothing in a test run.
    void executeOpenApplication(const ConfiguredAction &config) override;

    // Opens the web address in the default browser, with "https://" put in front when it starts with neither
    // scheme; none or white space opens the default page, an address that makes no URL opens nothing. When the
    // desktop has no browser for it, says so. Nothing in a test run.
    void openURL(const std::optional<QString> &address) override;

    // Copies the selection with Command-C and, 0.12 s later, opens the assistant with the text that copy put on
    // the pasteboard as its query (its first megabyte), or with no query when the copy put nothing there, put a
    // secret there, or its program does not hand it over; says so when no browser can open it. Opens in a test run
    // too.
    void triggerAIAssistant() override;

    // The address openURL opens for the text, or none when it opens nothing; the default page for none or blank.
    static std::optional<QUrl> webPageURL(const std::optional<QString> &address);
    // The assistant's address with the text as its query, encoded as one URI component; the bare address for
    // blank text.
    static QUrl assistantURL(const QString &text);
    // Where an application with the name would be installed, in the order they are tried.
    static QStringList applicationCandidates(const QString &name, const QString &home);

private:
    void openAssistant(const QString &text);
    // Shows "Opened " and the name, or "Opened App" without one.
    void opened(const std::optional<QString> &name);
    // Opens the application and says so, or says that its program is missing when it cannot be started.
    void startOrSay(const QUrl &application, const std::optional<QString> &name);

    Workspace &m_workspace;
    const UserFolders &m_folders;
    Pasteboard &m_pasteboard;
    KeySynthesizer &m_keys;
    Scheduler &m_scheduler;
    const TestEnvironment &m_testEnvironment;
    StatusLine &m_statusLine;
};

} // namespace tobrin
