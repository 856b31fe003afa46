/*
 * Tests the launcher that opens web pages, applications and the assistant's page, by recording
 * what it asks of a simulated workspace and which status texts it shows. Most tests are tables
 * whose rows each run in a fresh world, prepared with installed applications, running applications
 * and existing files. The assistant tests also move simulated time, because the page opens only
 * after a copy key has been posted and the pasteboard has had time to change.
 */
#include "Tobrin/engine/AppLauncher.h"

#include "KeyPathWorld.h"
#include "Tobrin/engine/KeySynthesizer.h"
#include "Tobrin/engine/TargetApplication.h"
#include "Tobrin/engine/TestEnvironment.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using keypath::KeyPathWorld;
using tobrin::AppLauncher;
using tobrin::ConfiguredAction;
using tobrin::ConfiguredActionFields;
using tobrin::KeyAction;
using tobrin::RunningApplication;

namespace {

// A world with a real launcher and its real helpers on top of simulated system services. It
// collects status texts in two lists, so a test can tell an ordinary message from one shown as a
// failure.
struct LauncherWorld : KeyPathWorld {
    LauncherWorld()
    {
        // A null text is skipped, as it is no message. An empty but non-null text would be kept,
        // so a test would notice it.
        QObject::connect(&statusLine, &tobrin::StatusLine::textChanged, &statusLine, [this](const QString &text) {
            if (!text.isNull())
                statuses.append(text);
        });
        QObject::connect(&statusLine, &tobrin::StatusLine::failureShown, &statusLine,
            [this](const QString &text) { failures.append(text); });
    }

    // "openURL file:///Applications", "openApp file:///Applications/Notes.app", "activate com.apple.Notes":
    // what the launcher asked of the workspace, in order.
    QStringList requests() const
    {
        QStringList out;
        // Goes through the whole trace and leaves out other kinds of entries, such as posted keys.
        // URLs appear in encoded form, so a space in a path shows as %20.
        for (const auto &e : sys.trace.entries()) {
            if (e.kind == u"openURL"_s || e.kind == u"openApp"_s)
                out.append(e.kind + u' ' + e.fields.value(u"encoded"_s).toString());
            else if (e.kind == u"activate"_s)
                out.append(e.kind + u' ' + e.fields.value(u"bundleId"_s).toString());
        }
        return out;
    }

    // The order of these members matters. Each takes references to ones declared above it, and C++
    // initializes members in the order of their declaration.
    tobrin::TestEnvironment testEnvironment { sys.processInfo };
    tobrin::TargetApplication target { sys.workspace, sys.windows, sys.scheduler, sys.processInfo };
    tobrin::KeySynthesizer keys { sys.eventPoster, sys.scheduler, testEnvironment, target };
    AppLauncher launcher { sys.workspace, sys.userFolders, sys.pasteboard, keys, sys.scheduler, testEnvironment,
        statusLine };
    QStringList statuses;
    // The statuses shown as failures, which the runtime log keeps too.
    QStringList failures;
};

// Passes the three values on unchanged, so a row can tell an absent value from an empty one. The
// argument order is identifier, path, name, the order in which the launcher tries them.
ConfiguredAction openApplication(
    std::optional<QString> bundleId, std::optional<QString> path, std::optional<QString> name)
{
    ConfiguredActionFields fields;
    fields.action = KeyAction::openApplication;
    fields.customAppBundleId = std::move(bundleId);
    fields.customAppPath = std::move(path);
    fields.customAppName = std::move(name);
    return ConfiguredAction(fields);
}

const QString kNotesId = u"com.apple.Notes"_s;
// The place where the workspace reports Notes when a test marks it as installed.
const QUrl kNotesURL = QUrl::fromLocalFile(u"/System/Applications/Notes.app"_s);

} // namespace

// Tests the address rule on its own through webPageURL and then through openURL, so both the
// result and the request to the workspace are pinned.
TEST(AppLauncher, WebAddressesGetASchemeWhenTheyLackAPlainWebOne)
{
    const struct {
        std::optional<QString> address;
        std::optional<QString> opened; // encoded; none: nothing opens
    } cases[] = {
        { u"  example.com \n"_s, u"https://example.com"_s },
        { u"example.com/path?x=1"_s, u"https://example.com/path?x=1"_s },
        { u"http://example.com"_s, u"http://example.com"_s },
        { u"https://example.com/a"_s, u"https://example.com/a"_s },
        { u"\thttps://example.com\t"_s, u"https://example.com"_s },
        // The web schemes in any letter case are kept (the URL writes scheme and host in lower case); anything
        // else is treated as a host name.
        { u"HTTPS://example.com"_s, u"https://example.com"_s },
        { u"HTTP://EXAMPLE.COM"_s, u"http://example.com"_s },
        { u"Http://Example.com/Path"_s, u"http://example.com/Path"_s },
        { u"hTtPs://example.com"_s, u"https://example.com"_s },
        { u"ftp://files.example.com"_s, QString::fromUtf8(QUrl(u"https://ftp://files.example.com"_s).toEncoded()) },
        // No URL can be made of these, and the default page is not used instead.
        { u"exa mple.com"_s, std::nullopt },
        { u"javascript:alert(1)"_s, std::nullopt },
        // Nothing configured opens the default page.
        { std::nullopt, u"https://www.google.com"_s },
        { u""_s, u"https://www.google.com"_s },
        { u" \n\t "_s, u"https://www.google.com"_s },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.address.value_or(u"(none)"_s).toStdString());
        const std::optional<QUrl> url = AppLauncher::webPageURL(c.address);
        // Must stop the row on a mismatch, since the comparison below reads both values.
        ASSERT_EQ(url.has_value(), c.opened.has_value());
        if (url) {
            EXPECT_EQ(QString::fromUtf8(url->toEncoded()), *c.opened);
        }

        LauncherWorld w;
        w.launcher.openURL(c.address);
        // An address that makes no URL leads to no request at all, and no status is shown for it
        // either.
        EXPECT_EQ(w.requests(), c.opened ? QStringList { u"openURL "_s + *c.opened } : QStringList {});
        EXPECT_TRUE(w.statuses.isEmpty());
    }
}

// The assistant is the exception: its page still opens in a test run, but no copy key is posted
// and so the address has no query.
TEST(AppLauncher, NothingIsOpenedInATestRunExceptTheAssistant)
{
    LauncherWorld w;
    w.testEnvironment.setSuppressSystemPowerCommandsForTesting(true);
    // Notes is both installed and running, so the launches below would succeed outside a test run.
    // The empty result then comes from the test run and not from a missing application.
    w.sys.workspace.setApplicationURL(kNotesId, kNotesURL);
    w.sys.workspace.setRunningApplications({ RunningApplication { kNotesId, 30 } });
    w.launcher.openURL(u"example.com"_s);
    w.launcher.openURL(std::nullopt);
    w.launcher.launchApp(kNotesId, kNotesURL.toLocalFile());
    w.launcher.executeOpenApplication(openApplication(kNotesId, std::nullopt, u"Notes"_s));
    w.launcher.executeOpenApplication(openApplication(std::nullopt, std::nullopt, std::nullopt));
    w.launcher.triggerAIAssistant();
    w.at(1.0);
    EXPECT_EQ(w.requests(), QStringList { u"openURL https://gemini.google.com/app"_s });
    EXPECT_TRUE(w.statuses.isEmpty());
    EXPECT_TRUE(w.sys.eventPoster.postedKeyEvents().isEmpty());
}

// The identifier is tried first, through the workspace, and the path is used only if the workspace
// does not know it and the file exists. The installed copy has a different location from the path,
// so the request shows which of the two was taken.
TEST(AppLauncher, LaunchOpensTheInstalledApplicationElseThePath)
{
    const struct {
        const char *name;
        bool installed;
        QString path;
        bool pathExists;
        QStringList requests;
        QStringList statuses;
    } cases[] = {
        { "installed", true, u"/System/Applications/Notes.app"_s, true,
            { u"openURL file:///Applications/Notes%20Copy.app"_s }, {} },
        { "path only", false, u"/System/Applications/Notes.app"_s, true,
            { u"openURL file:///System/Applications/Notes.app"_s }, {} },
        // Nothing to open is said rather than passed over in silence.
        { "path that does not exist", false, u"/System/Applications/Notes.app"_s, false, {},
            { u"No App Configured"_s } },
        { "neither", false, QString(), false, {}, { u"No App Configured"_s } },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        LauncherWorld w;
        if (c.installed)
            w.sys.workspace.setApplicationURL(kNotesId, QUrl::fromLocalFile(u"/Applications/Notes Copy.app"_s));
        if (c.pathExists)
            w.sys.userFolders.addFile(c.path);
        w.launcher.launchApp(kNotesId, c.path);
        EXPECT_EQ(w.requests(), c.requests);
        EXPECT_EQ(w.statuses, c.statuses);
    }
}

// When the workspace has no handler for the scheme, the launcher reports a failure instead of
// doing nothing visible.
TEST(AppLauncher, AWebPageWithNoBrowserSaysSo)
{
    LauncherWorld w;
    // Only https loses its handler. The http address at the end of the test therefore still opens,
    // which shows that the message depends on the scheme of the page.
    w.sys.workspace.setUnhandledScheme(u"https"_s);
    w.launcher.openURL(u"example.org"_s);
    EXPECT_TRUE(w.requests().isEmpty());
    EXPECT_EQ(w.statuses, QStringList { u"No web browser installed"_s });
    // The assistant's page too; both are failures the log keeps.
    w.statuses.clear();
    w.launcher.triggerAIAssistant();
    w.at(1.0);
    EXPECT_EQ(w.statuses, QStringList { u"No web browser installed"_s });
    // The list of failures is not cleared between the two attempts, so it holds one entry for the
    // web page and one for the assistant.
    EXPECT_EQ(w.failures, (QStringList { u"No web browser installed"_s, u"No web browser installed"_s }));
    // A page that opens shows nothing.
    w.statuses.clear();
    w.launcher.openURL(u"http://example.org"_s);
    EXPECT_EQ(w.requests(), QStringList { u"openURL http://example.org"_s });
    EXPECT_TRUE(w.statuses.isEmpty());
}

// Pins the whole order: activate a running application with that identifier, open the installed
// one, open the path, then look for the name in the application folders. If all of these fail, the
// /Applications folder is opened so that the user can find the application there.
TEST(AppLauncher, OpenApplicationTriesIdentifierPathAndNameInTurn)
{
    const QString home = u"/Users/user/Applications/Tool.app"_s;
    // Identifiers are compared with their case, so "com.apple.notes" does not find
    // "com.apple.Notes". If the first running match has terminated, the installed application is
    // opened, even though a second process with the same identifier is listed. The status uses the
    // configured name, or "App" if there is none; an empty name is kept and gives "Opened ". In
    // the row for two folders the files are added with the expected one last, so the result comes
    // from the search order and not from the order of adding.
    const struct {
        const char *name;
        ConfiguredAction config;
        QList<RunningApplication> running;
        bool installed;
        QStringList files;
        QStringList requests;
        QString status;
    } cases[] = {
        { "running, no name", openApplication(kNotesId, std::nullopt, std::nullopt),
            { RunningApplication { u"com.other"_s, 5 }, RunningApplication { kNotesId, 30 } }, true, {},
            { u"activate com.apple.Notes"_s }, u"Opened App"_s },
        { "running, named", openApplication(kNotesId, std::nullopt, u"Notes"_s),
            { RunningApplication { kNotesId, 30 } }, false, {}, { u"activate com.apple.Notes"_s }, u"Opened Notes"_s },
        { "running, empty name", openApplication(kNotesId, std::nullopt, u""_s),
            { RunningApplication { kNotesId, 30 } }, false, {}, { u"activate com.apple.Notes"_s }, u"Opened "_s },
        { "identifier differs in case", openApplication(u"com.apple.notes"_s, std::nullopt, std::nullopt),
            { RunningApplication { kNotesId, 30 } }, false, {}, { u"openURL file:///Applications"_s },
            u"No App Configured"_s },
        { "first match has quit", openApplication(kNotesId, std::nullopt, u"Notes"_s),
            { RunningApplication { .bundleIdentifier = kNotesId, .processIdentifier = 30, .isTerminated = true },
                RunningApplication { kNotesId, 31 } },
            true, {}, { u"openApp file:///System/Applications/Notes.app"_s }, u"Opened Notes"_s },
        { "installed, not running", openApplication(kNotesId, std::nullopt, std::nullopt), {}, true, {},
            { u"openApp file:///System/Applications/Notes.app"_s }, u"Opened App"_s },
        { "unknown identifier, path exists", openApplication(u"com.unknown"_s, u"/Opt/Tool.app"_s, u"Tool"_s), {},
            false, { u"/Opt/Tool.app"_s }, { u"openApp file:///Opt/Tool.app"_s }, u"Opened Tool"_s },
        { "path missing, name in the home folder", openApplication(std::nullopt, u"/Opt/Tool.app"_s, u"Tool"_s), {},
            false, { home }, { u"openApp file:///Users/user/Applications/Tool.app"_s }, u"Opened Tool"_s },
        { "name in two folders: the system's first", openApplication(std::nullopt, std::nullopt, u"Tool"_s), {}, false,
            { home, u"/System/Applications/Utilities/Tool.app"_s, u"/System/Applications/Tool.app"_s },
            { u"openApp file:///System/Applications/Tool.app"_s }, u"Opened Tool"_s },
        { "name in /Applications", openApplication(std::nullopt, std::nullopt, u"Tool"_s), {}, false,
            { home, u"/Applications/Tool.app"_s }, { u"openApp file:///Applications/Tool.app"_s }, u"Opened Tool"_s },
        { "name nowhere", openApplication(std::nullopt, std::nullopt, u"Tool"_s), {}, false, {},
            { u"openURL file:///Applications"_s }, u"No App Configured"_s },
        { "nothing configured", openApplication(std::nullopt, std::nullopt, std::nullopt), {}, false, {},
            { u"openURL file:///Applications"_s }, u"No App Configured"_s },
        { "empty texts", openApplication(u""_s, u""_s, u""_s), {}, false, { u""_s },
            { u"openURL file:///Applications"_s }, u"No App Configured"_s },
        // A name is one file name: with a slash it could name any application on the disk.
        { "name with a slash", openApplication(std::nullopt, std::nullopt, u"../../tmp/Evil"_s), {}, false,
            { u"/Applications/../../tmp/Evil.app"_s, u"/tmp/Evil.app"_s }, {}, u"Invalid App Name"_s },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        LauncherWorld w;
        w.sys.workspace.setRunningApplications(c.running);
        if (c.installed)
            w.sys.workspace.setApplicationURL(kNotesId, kNotesURL);
        // The row of empty texts registers a file with an empty path, so an empty path would count
        // as existing if it were looked up. The row with the slash registers its target too, so
        // only the check of the name can stop it.
        for (const QString &file : c.files)
            w.sys.userFolders.addFile(file);
        w.launcher.executeOpenApplication(c.config);
        EXPECT_EQ(w.requests(), c.requests);
        // Exactly one status for each row, whichever step succeeded or failed.
        EXPECT_EQ(w.statuses, QStringList { c.status });
    }
}

// The assistant posts a copy key, waits, and adds the text to the address only if the pasteboard
// has changed since. What the user had copied earlier must not be sent to a web page.
TEST(AppLauncher, AssistantSendsOnlyTextItsOwnCopyPutOnThePasteboard)
{
    // The text is trimmed and then percent-encoded as UTF-8, including the characters that have a
    // meaning in a URL. So " a&b=c+d?e#f/g%h \n" loses its outer white space and "&" becomes %26,
    // "+" %2B and "%" %25, while "ü" becomes the two bytes %C3%BC. Text of white space only is
    // treated like no text.
    const struct {
        const char *name;
        std::optional<QString> before; // on the pasteboard before the copy
        std::optional<QString> copied; // put there by the copy; none: the copy changed nothing
        QString opened;
    } cases[] = {
        { "fresh text", u"old"_s, u"hello world"_s, u"https://gemini.google.com/app?q=hello%20world"_s },
        { "reserved characters", std::nullopt, u" a&b=c+d?e#f/g%h \n"_s,
            u"https://gemini.google.com/app?q=a%26b%3Dc%2Bd%3Fe%23f%2Fg%25h"_s },
        { "non-ASCII and a line break", std::nullopt, u"grüße\nzwei"_s,
            u"https://gemini.google.com/app?q=gr%C3%BC%C3%9Fe%0Azwei"_s },
        { "stale text only", u"secret from earlier"_s, std::nullopt, u"https://gemini.google.com/app"_s },
        { "white space", std::nullopt, u" \t\n"_s, u"https://gemini.google.com/app"_s },
        { "empty pasteboard", std::nullopt, std::nullopt, u"https://gemini.google.com/app"_s },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        LauncherWorld w;
        if (c.before)
            w.sys.pasteboard.copyFromOtherProgram(c.before);
        // Moves time on after the earlier text was put there, so that it clearly precedes the copy
        // made by the assistant.
        w.at(1.0);
        w.launcher.triggerAIAssistant();
        const auto keys = w.sys.eventPoster.postedKeyEvents();
        ASSERT_FALSE(keys.isEmpty());
        // Key 8 with command is the same stroke the copy action posts. It is expected directly
        // after the call, before time moves.
        EXPECT_EQ(keys.first().keyCode, 8);
        EXPECT_EQ(keys.first().flags, tobrin::ModifierFlag::command);
        // The frontmost application answers the copy a moment later.
        w.at(1.05);
        // Without copied text the pasteboard stays as it was. In the row with stale text the old
        // content is still readable at this point, and only the missing change keeps it out of the
        // address.
        if (c.copied)
            w.sys.pasteboard.copyFromOtherProgram(c.copied);
        // One millisecond before the reading at 1.12 s. Reading sooner could miss the text, as the
        // other application needs time to answer the copy.
        w.at(1.119);
        EXPECT_TRUE(w.requests().isEmpty()) << "the pasteboard is read 0.12 s after the copy";
        w.at(1.2);
        EXPECT_EQ(w.requests(), QStringList { u"openURL "_s + c.opened });
        EXPECT_TRUE(w.statuses.isEmpty());
    }
}

// The copy is read off the main thread: a program that copied but does not hand the text over, or a secret, leaves
// the page without a query rather than holding anything up.
TEST(AppLauncher, AssistantOpensBareWhenTheCopyCannotBeRead)
{
    // The two rows differ in when the page opens. A program that never answers holds the page back
    // until the read delay and the timeout have both passed. A concealed text could be read at
    // once, but it is refused without waiting, so the page opens right after the read delay.
    const struct {
        const char *name;
        bool concealed;
        std::optional<double> answersAfter;
        double openedAt;
    } cases[] = {
        { "its program never answers", false, std::nullopt,
            1.0 + AppLauncher::kCopyReadDelay + AppLauncher::kCopyReadTimeout },
        { "a password manager's secret", true, 0.0, 1.0 + AppLauncher::kCopyReadDelay },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        LauncherWorld w;
        // No value means that the other program never hands over its text; 0.0 means that it
        // answers without delay.
        w.sys.pasteboard.setOtherProgramsAnswerAfter(c.answersAfter);
        w.at(1.0);
        w.launcher.triggerAIAssistant();
        w.at(1.05);
        w.sys.pasteboard.copyFromOtherProgram(u"hunter2"_s, c.concealed);
        // Checked just before and exactly at the expected moment, so a page that opens too early
        // fails as well as one that opens too late.
        w.at(c.openedAt - 0.001);
        EXPECT_TRUE(w.requests().isEmpty());
        w.at(c.openedAt);
        EXPECT_EQ(w.requests(), QStringList { u"openURL https://gemini.google.com/app"_s });
    }
}

// Decoding the query has to give back the copied text exactly. This catches characters that are
// left unescaped as well as ones that are escaped twice.
TEST(AppLauncher, AssistantQueryRoundTripsToTheCopiedText)
{
    for (const QString &text : { u"a b"_s, u"1+1=2 & 3?"_s, u"100%"_s, u"#tag"_s, u"日本語"_s }) {
        SCOPED_TRACE(text.toStdString());
        const QUrl url = AppLauncher::assistantURL(text);
        EXPECT_EQ(url.host(), u"gemini.google.com"_s);
        EXPECT_EQ(url.path(), u"/app"_s);
        // A "#" left as it is would end the query and start a fragment, and the rest of the text
        // would be lost.
        EXPECT_TRUE(url.fragment().isNull());
        // The fully encoded form is asked for because the escapes themselves are being checked.
        // For "100%" the query is "q=100%25", and mid(2) below removes the "q=".
        const QString query = url.query(QUrl::FullyEncoded);
        ASSERT_TRUE(query.startsWith(u"q="_s));
        // An unescaped "&" would end the value of q and begin another parameter, cutting "1+1=2 &
        // 3?" short.
        EXPECT_FALSE(query.mid(2).contains(u'&'));
        EXPECT_EQ(QUrl::fromPercentEncoding(query.mid(2).toUtf8()), text);
    }
}
