/*
 * Turns bundle identifiers, paths, names and typed addresses into URLs, hands them to the
 * workspace and puts the outcome on the status line. Application requests go from the most exact
 * description to the loosest and stop at the first that resolves. Web requests pass through one
 * function that builds the URL, so what counts as a valid address is decided in one place. The
 * assistant request is the one that spans several turns: it sends a copy stroke, waits, reads the
 * pasteboard and then opens the page.
 */
#include "Tobrin/engine/AppLauncher.h"

#include "Tobrin/engine/KeySynthesizer.h"
#include "Tobrin/engine/StatusLine.h"
#include "Tobrin/engine/TestEnvironment.h"
#include "Tobrin/platform/InputEvent.h"
#include "Tobrin/platform/Pasteboard.h"
#include "Tobrin/platform/Scheduler.h"
#include "Tobrin/platform/UserFolders.h"
#include "Tobrin/platform/Workspace.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace tobrin {

namespace {

constexpr std::uint16_t kCKey = 8;

// Tests for a value before looking inside it, so an unset field and an empty string both count as
// not configured.
bool present(const auto &text) { return text && !text->isEmpty(); }

} // namespace

AppLauncher::AppLauncher(Workspace &workspace, const UserFolders &folders, Pasteboard &pasteboard, KeySynthesizer &keys,
    Scheduler &scheduler, const TestEnvironment &testEnvironment, StatusLine &statusLine)
    : m_workspace(workspace)
    , m_folders(folders)
    , m_pasteboard(pasteboard)
    , m_keys(keys)
    , m_scheduler(scheduler)
    , m_testEnvironment(testEnvironment)
    , m_statusLine(statusLine)
{
}

// The path is consulted only when the identifier resolves to no URL. If a resolved application
// then fails to open, the failure text follows directly, without trying the path.
void AppLauncher::launchApp(const QString &bundleId, const QString &path)
{
    if (m_testEnvironment.isRunningInTestEnvironment())
        return;
    bool requested = false;
    if (const std::optional<QUrl> installed = m_workspace.applicationURL(bundleId))
        requested = m_workspace.openURL(*installed);
    else if (!path.isEmpty() && m_folders.exists(path))
        requested = m_workspace.openURL(QUrl::fromLocalFile(path));
    // An application that is nowhere to be found is said, not passed over in silence.
    if (!requested)
        m_statusLine.showFailure(kNoApplicationText.toString());
}

// The name comes without its suffix: "Notes" with home "/Users/me" gives "/Applications/Notes.app"
// first and "/Users/me/Applications/Notes.app" last. Nothing is checked for existence here; the
// caller does that and takes the first hit, so the order decides which of two installed copies
// wins.
QStringList AppLauncher::applicationCandidates(const QString &name, const QString &home)
{
    const QString bundle = name + u".app"_s;
    return { u"/Applications/"_s + bundle, u"/System/Applications/"_s + bundle,
        u"/System/Applications/Utilities/"_s + bundle, home + u"/Applications/"_s + bundle };
}

void AppLauncher::opened(const std::optional<QString> &name)
{
    m_statusLine.show(name ? u"Opened "_s + *name : u"Opened App"_s);
}

// The workspace's answer picks the text, so "Opened" appears only after an accepted request. An
// empty name is treated like a missing one in the failure text, which then ends in "App".
void AppLauncher::startOrSay(const QUrl &application, const std::optional<QString> &name)
{
    if (m_workspace.openApplication(application))
        opened(name);
    else
        m_statusLine.show(kProgramMissingText + (name && !name->isEmpty() ? *name : u"App"_s));
}

void AppLauncher::executeOpenApplication(const ConfiguredAction &config)
{
    if (m_testEnvironment.isRunningInTestEnvironment())
        return;

    // Identifier, path and name are tried in that order, and each stage returns once it has found
    // something to open, even if starting it then fails. A later stage therefore runs only when
    // the earlier ones were unset or resolved to nothing.
    if (present(config.customAppBundleId)) {
        const QString &bundleId = *config.customAppBundleId;
        const QList<RunningApplication> running = m_workspace.runningApplications();
        const auto match = std::find_if(running.cbegin(), running.cend(), [&bundleId](const RunningApplication &app) {
            return !app.bundleIdentifier.isEmpty() && app.bundleIdentifier == bundleId;
        });
        // An entry marked as terminated cannot be brought forward, so it falls through to the
        // installed copy, which starts the application afresh.
        if (match != running.cend() && !match->isTerminated) {
            (void)m_workspace.activateApplication(*match);
            opened(config.customAppName.toOptional());
            return;
        }
        if (const std::optional<QUrl> installed = m_workspace.applicationURL(bundleId)) {
            startOrSay(*installed, config.customAppName.toOptional());
            return;
        }
    }

    if (present(config.customAppPath) && m_folders.exists(*config.customAppPath)) {
        startOrSay(QUrl::fromLocalFile(*config.customAppPath), config.customAppName.toOptional());
        return;
    }

    if (present(config.customAppName)) {
        const QString &name = *config.customAppName;
        // A name is one file name inside the applications folders; a slash would reach outside them.
        if (name.contains(u'/')) {
            m_statusLine.showFailure(u"Invalid App Name"_s);
            return;
        }
        for (const QString &candidate : applicationCandidates(name, m_folders.home())) {
            if (m_folders.exists(candidate)) {
                startOrSay(QUrl::fromLocalFile(candidate), name);
                return;
            }
        }
    }

    // Reached when nothing was configured and also when what was configured could not be found.
    // The folder is opened along with the message so that the user can pick an application there.
    m_statusLine.showFailure(kNoApplicationText.toString());
    (void)m_workspace.openURL(QUrl::fromLocalFile(u"/Applications"_s));
}

std::optional<QUrl> AppLauncher::webPageURL(const std::optional<QString> &address)
{
    const QString trimmed = address ? address->trimmed() : QString();
    if (trimmed.isEmpty())
        return QUrl(kDefaultWebPage.toString());
    // Schemes are compared without case: "HTTP://EXAMPLE.COM" is a web address already.
    const bool hasScheme
        = trimmed.startsWith(u"http://", Qt::CaseInsensitive) || trimmed.startsWith(u"https://", Qt::CaseInsensitive);
    const QString text = hasScheme ? trimmed : u"https://"_s + trimmed;
    const QUrl url(text);
    if (!url.isValid())
        return std::nullopt;
    return url;
}

void AppLauncher::openURL(const std::optional<QString> &address)
{
    if (m_testEnvironment.isRunningInTestEnvironment())
        return;
    const std::optional<QUrl> url = webPageURL(address);
    // An address that makes no URL stops at the first operand and shows nothing; the browser
    // message is kept for a valid URL that the workspace could not open.
    if (url && !m_workspace.openURL(*url))
        m_statusLine.showFailure(kNoBrowserText.toString());
}

// The text is percent-encoded before the URL is built: "a b&c" gives "?q=a%20b%26c". Joining
// encoded parts keeps the "&" from starting a second parameter. If the result does not parse, the
// bare page is opened.
QUrl AppLauncher::assistantURL(const QString &text)
{
    const QUrl bare(kAssistantAddress.toString());
    if (text.isEmpty())
        return bare;
    // One URI component: "&", "=", "+", "?" and "#" are escaped too, so the text arrives as it was copied.
    const QUrl query = QUrl::fromEncoded(bare.toEncoded() + "?q=" + QUrl::toPercentEncoding(text), QUrl::StrictMode);
    return query.isValid() ? query : bare;
}

// The change count must be taken before the key stroke, because it is the only evidence that this
// copy wrote something. Both callbacks hold a plain pointer to the launcher, so it has to be alive
// when they run.
void AppLauncher::triggerAIAssistant()
{
    // Only text this copy puts on the pasteboard goes to the page, never what an earlier copy left there.
    const std::int64_t before = m_pasteboard.changeCount();
    m_keys.simulateKeyStroke(kCKey, ModifierFlag::command);
    m_scheduler.after(kCopyReadDelay, [this, before] {
        // An unchanged count means that the stroke copied nothing, for instance because nothing
        // was selected, so the page opens without a query.
        if (m_pasteboard.changeCount() == before) {
            openAssistant({});
            return;
        }
        // Read off the main thread: the program that copied may be slow to hand the text over, or never do.
        m_pasteboard.readText(
            { .selection = PasteboardSelection::clipboard, .maxBytes = kCopyReadLimit, .timeout = kCopyReadTimeout },
            [this](const PasteboardText &read) { openAssistant(read.text.value_or(QString()).trimmed()); });
    });
}

// A read that yields no text arrives here as an empty string, as does one of white space only, and
// both lead to the bare address.
void AppLauncher::openAssistant(const QString &text)
{
    if (!m_workspace.openURL(assistantURL(text)))
        m_statusLine.showFailure(kNoBrowserText.toString());
}

} // namespace tobrin
