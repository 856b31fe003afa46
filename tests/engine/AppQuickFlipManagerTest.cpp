#include "Tobrin/engine/AppQuickFlipManager.h"

#include "KeyPathWorld.h"
#include "Tobrin/engine/TestEnvironment.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::Literals::StringLiterals;
using keypath::KeyPathWorld;
using tobrin::ActivationPolicy;
using tobrin::AppQuickFlipManager;
using tobrin::RunningApplication;

namespace {

RunningApplication app(
    const QString &name, const QString &bundleId, std::int64_t pid, ActivationPolicy policy = ActivationPolicy::regular)
{
    return RunningApplication {
        .bundleIdentifier = bundleId, .processIdentifier = pid, .activationPolicy = policy, .localizedName = name
    };
}

const RunningApplication kSafari = app(u"Safari"_s, u"com.apple.Safari"_s, 10);
const RunningApplication kTerminal = app(u"Terminal"_s, u"com.apple.Terminal"_s, 20);
const RunningApplication kNotes = app(u"Notes"_s, u"com.apple.Notes"_s, 30);
const RunningApplication kAgent = app(u"Agent"_s, u"com.example.agent"_s, 40, ActivationPolicy::accessory);
const RunningApplication kDaemon = app(u"Daemon"_s, u"com.example.daemon"_s, 41, ActivationPolicy::prohibited);
const RunningApplication kProgram = app(u"Tobrin"_s, u"com.tobrin.app"_s, 1);

// A desktop where the program, an agent and three regular applications run, in that order of the workspace.
struct FlipWorld : KeyPathWorld {
    FlipWorld()
    {
        sys.processInfo.setBundleIdentifier(u"com.tobrin.app"_s);
        sys.workspace.setRunningApplications({ kProgram, kAgent, kSafari, kTerminal, kNotes, kDaemon });
        QObject::connect(&statusLine, &tobrin::StatusLine::textChanged, &statusLine, [this](const QString &text) {
            if (!text.isNull())
                statuses.append(text);
        });
    }

    // Makes the manager as the first flip does, with the application in front then.
    AppQuickFlipManager &create(const std::optional<RunningApplication> &frontmost)
    {
        sys.workspace.setFrontmostApplication(frontmost, false);
        flipper = std::make_unique<AppQuickFlipManager>(
            sys.workspace, sys.scheduler, testEnvironment, sys.processInfo, statusLine);
        return *flipper;
    }
    // The user brings the application to the front; tracking sees it on the next turn.
    void activate(const RunningApplication &application)
    {
        sys.workspace.setFrontmostApplication(application);
        sys.scheduler.runDue();
    }
    // One press, then the turn on which its activation is tracked; answers the name of the application
    // activated, or "" when none was.
    QString flip(const std::optional<QString> &companion = std::nullopt)
    {
        const qsizetype before = sys.trace.ofKind(u"activate"_s).size();
        flipper->quickFlip(companion);
        sys.scheduler.runDue();
        const auto activations = sys.trace.ofKind(u"activate"_s);
        if (activations.size() == before)
            return QString();
        const qint64 pid = activations.constLast().fields.value(u"pid"_s).toInteger();
        for (const RunningApplication &a : sys.workspace.runningApplications()) {
            if (a.processIdentifier == pid)
                return a.localizedName;
        }
        return u"pid "_s + QString::number(pid);
    }
    QString nameOf(const std::optional<RunningApplication> &a) const { return a ? a->localizedName : u"-"_s; }
    QString tracked() const { return nameOf(flipper->currentApp()) + u" after "_s + nameOf(flipper->previousApp()); }
    void quit(const RunningApplication &application)
    {
        QList<RunningApplication> running = sys.workspace.runningApplications();
        for (RunningApplication &a : running) {
            if (a.processIdentifier == application.processIdentifier)
                a.isTerminated = true;
        }
        sys.workspace.setRunningApplications(running);
    }

    tobrin::TestEnvironment testEnvironment { sys.processInfo };
    std::unique_ptr<AppQuickFlipManager> flipper;
    QStringList statuses;
};

} // namespace

TEST(AppQuickFlipManager, TracksTheLastTwoRegularApplicationsOtherThanTheProgram)
{
    const struct {
        const char *name;
        std::optional<RunningApplication> atCreation;
        QList<RunningApplication> activations;
        const char *tracked;
    } cases[] = {
        { "nothing yet", kSafari, {}, "Safari after -" },
        { "no frontmost application", std::nullopt, { kSafari }, "Safari after -" },
        { "one switch", kSafari, { kTerminal }, "Terminal after Safari" },
        { "three activations", kSafari, { kTerminal, kNotes, kSafari }, "Safari after Notes" },
        { "same application again", kSafari, { kTerminal, kTerminal }, "Terminal after Safari" },
        { "the program is ignored", kSafari, { kProgram, kTerminal, kProgram }, "Terminal after Safari" },
        { "agents and daemons are ignored", kSafari, { kAgent, kDaemon }, "Safari after -" },
        // Whatever is in front at creation is current, the program included.
        { "created over the program", kProgram, { kSafari }, "Safari after Tobrin" },
        { "created over an agent", kAgent, { kAgent, kNotes }, "Notes after Agent" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        FlipWorld w;
        w.create(c.atCreation);
        for (const RunningApplication &a : c.activations)
            w.activate(a);
        EXPECT_EQ(w.tracked(), QString::fromLatin1(c.tracked));
    }
}

TEST(AppQuickFlipManager, ActivationsAreTrackedOnALaterTurnOnlyAndAnnounced)
{
    FlipWorld w;
    AppQuickFlipManager &flipper = w.create(kSafari);
    QSignalSpy current(&flipper, &AppQuickFlipManager::currentAppChanged);
    QSignalSpy previous(&flipper, &AppQuickFlipManager::previousAppChanged);
    w.sys.workspace.setFrontmostApplication(kTerminal);
    EXPECT_EQ(w.tracked(), u"Safari after -"_s);
    w.sys.scheduler.runDue();
    EXPECT_EQ(w.tracked(), u"Terminal after Safari"_s);
    EXPECT_EQ(current.count(), 1);
    EXPECT_EQ(previous.count(), 1);
    // A notification naming no application changes nothing.
    w.sys.workspace.postActivation(std::nullopt);
    w.sys.scheduler.runDue();
    EXPECT_EQ(current.count(), 1);
}

TEST(AppQuickFlipManager, AManagerThatIsGoneNeitherTracksNorStaysRegistered)
{
    FlipWorld w;
    const std::size_t observers = w.sys.workspace.observerCount();
    w.create(kSafari);
    EXPECT_EQ(w.sys.workspace.observerCount(), observers + 1);
    w.sys.workspace.setFrontmostApplication(kTerminal); // queued for the next turn
    w.flipper.reset();
    w.sys.scheduler.runDue();
    EXPECT_EQ(w.sys.workspace.observerCount(), observers);
}

TEST(AppQuickFlipManager, PlainFlipsBounceBetweenTheLastTwoApplications)
{
    FlipWorld w;
    w.create(kSafari);
    // Nothing is known before the manager exists: the first press takes the first other regular application.
    EXPECT_EQ(w.flip(), u"Terminal"_s);
    EXPECT_EQ(w.flip(), u"Safari"_s);
    EXPECT_EQ(w.flip(), u"Terminal"_s);
    w.activate(kNotes);
    EXPECT_EQ(w.flip(), u"Terminal"_s);
    EXPECT_EQ(w.statuses,
        (QStringList { u"Quick-Flipped to Terminal"_s, u"Quick-Flipped to Safari"_s, u"Quick-Flipped to Terminal"_s,
            u"Quick-Flipped to Terminal"_s }));
}

TEST(AppQuickFlipManager, FlipFromTheProgramComesBackToIt)
{
    FlipWorld w;
    w.create(kProgram);
    EXPECT_EQ(w.flip(), u"Safari"_s);
    EXPECT_EQ(w.tracked(), u"Safari after Tobrin"_s);
    EXPECT_EQ(w.flip(), u"Tobrin"_s);
    EXPECT_EQ(w.statuses.constLast(), u"Quick-Flipped to Tobrin"_s);
}

TEST(AppQuickFlipManager, FlipChoosesByTheseRules)
{
    const RunningApplication unnamed = app(QString(), u"com.example.unnamed"_s, 50);
    const RunningApplication noId = app(u"Tool"_s, QString(), 60);
    const struct {
        const char *name;
        QList<RunningApplication> running;
        std::optional<RunningApplication> atCreation;
        QList<RunningApplication> activations;
        QList<RunningApplication> quits;
        std::optional<QString> companion;
        bool companionInstalled;
        const char *activated; // "" when none
        const char *status; // "" when none
    } cases[] = {
        { "back to the previous", { kSafari, kTerminal }, kSafari, { kTerminal }, {}, std::nullopt, false, "Safari",
            "Quick-Flipped to Safari" },
        { "previous has quit: the fallback", { kSafari, kTerminal, kNotes }, kSafari, { kNotes }, { kSafari },
            std::nullopt, false, "Terminal", "Quick-Flipped to Terminal" },
        { "fallback skips the program, agents, the frontmost and quit ones",
            { kProgram, kAgent, kSafari, kTerminal, kNotes }, kSafari, {}, { kTerminal }, std::nullopt, false, "Notes",
            "Quick-Flipped to Notes" },
        { "fallback takes an application without a name", { kSafari, unnamed }, kSafari, {}, {}, std::nullopt, false,
            "", "Quick-Flipped to App" },
        { "fallback takes an application without an identifier", { kSafari, noId }, kSafari, {}, {}, std::nullopt,
            false, "Tool", "Quick-Flipped to Tool" },
        { "nothing else runs", { kProgram, kAgent, kSafari }, kSafari, {}, {}, std::nullopt, false, "", "" },
        { "empty companion is none", { kSafari, kTerminal }, kSafari, { kTerminal }, {}, u""_s, false, "Safari",
            "Quick-Flipped to Safari" },
        { "companion running in the background", { kSafari, kTerminal, kNotes }, kSafari, { kTerminal }, {},
            u"com.apple.Notes"_s, false, "Notes", "Flipped to Notes" },
        { "companion without a name", { kSafari, unnamed }, kSafari, {}, {}, u"com.example.unnamed"_s, false, "",
            "Flipped to com.example.unnamed" },
        { "companion in front: back to the one before", { kSafari, kTerminal, kNotes }, kSafari, { kTerminal, kNotes },
            {}, u"com.apple.Notes"_s, false, "Terminal", "Flipped to Terminal" },
        { "companion in front, previous has quit: the fallback", { kSafari, kTerminal, kNotes }, kSafari,
            { kTerminal, kNotes }, { kTerminal }, u"com.apple.Notes"_s, true, "Safari", "Quick-Flipped to Safari" },
        { "companion installed, not running", { kSafari, kTerminal }, kSafari, { kTerminal }, {}, u"com.apple.Notes"_s,
            true, "", "Launched Companion App" },
        { "companion has quit but is installed", { kSafari, kTerminal, kNotes }, kSafari, { kTerminal }, { kNotes },
            u"com.apple.Notes"_s, true, "", "Launched Companion App" },
        { "companion nowhere: a plain flip", { kSafari, kTerminal }, kSafari, { kTerminal }, {}, u"com.apple.Notes"_s,
            false, "Safari", "Quick-Flipped to Safari" },
        { "companion matched case-sensitively", { kSafari, kTerminal, kNotes }, kSafari, { kTerminal }, {},
            u"com.apple.notes"_s, false, "Safari", "Quick-Flipped to Safari" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        FlipWorld w;
        w.sys.workspace.setRunningApplications(c.running);
        if (c.companionInstalled)
            w.sys.workspace.setApplicationURL(
                kNotes.bundleIdentifier, QUrl::fromLocalFile(u"/System/Applications/Notes.app"_s));
        w.create(c.atCreation);
        for (const RunningApplication &a : c.activations)
            w.activate(a);
        for (const RunningApplication &a : c.quits)
            w.quit(a);
        w.statuses.clear();
        const qsizetype activations = w.sys.trace.ofKind(u"activate"_s).size();
        const QString activated = w.flip(c.companion);
        const bool expectsActivation = QString::fromLatin1(c.status).contains(u"to "_s);
        EXPECT_EQ(w.sys.trace.ofKind(u"activate"_s).size(), activations + (expectsActivation ? 1 : 0));
        EXPECT_EQ(activated, QString::fromLatin1(c.activated));
        EXPECT_EQ(w.statuses, *c.status ? QStringList { QString::fromLatin1(c.status) } : QStringList {});
        const bool launched = QString::fromLatin1(c.status) == u"Launched Companion App"_s;
        EXPECT_EQ(w.sys.workspace.openedApplications(),
            launched ? QList<QUrl> { QUrl::fromLocalFile(u"/System/Applications/Notes.app"_s) } : QList<QUrl> {});
    }
}

TEST(AppQuickFlipManager, PreviousApplicationAlreadyInFrontIsPassedOver)
{
    FlipWorld w;
    w.create(kNotes);
    w.activate(kTerminal);
    // Notes comes to the front without tracking having seen it yet.
    w.sys.workspace.setFrontmostApplication(kNotes, false);
    EXPECT_EQ(w.flip(), u"Safari"_s);
    EXPECT_EQ(w.statuses, QStringList { u"Quick-Flipped to Safari"_s });
}

TEST(AppQuickFlipManager, CompanionRoundTrip)
{
    FlipWorld w;
    w.create(kSafari);
    w.activate(kTerminal);
    EXPECT_EQ(w.flip(u"com.apple.Notes"_s), u"Notes"_s);
    EXPECT_EQ(w.flip(u"com.apple.Notes"_s), u"Terminal"_s);
    EXPECT_EQ(w.flip(u"com.apple.Notes"_s), u"Notes"_s);
    EXPECT_EQ(w.statuses, (QStringList { u"Flipped to Notes"_s, u"Flipped to Terminal"_s, u"Flipped to Notes"_s }));
}

TEST(AppQuickFlipManager, TestRunTracksButNeverFlips)
{
    FlipWorld w;
    w.testEnvironment.setSuppressSystemPowerCommandsForTesting(true);
    w.create(kSafari);
    w.activate(kTerminal);
    EXPECT_EQ(w.tracked(), u"Terminal after Safari"_s);
    EXPECT_EQ(w.flip(), QString());
    EXPECT_EQ(w.flip(u"com.apple.Notes"_s), QString());
    EXPECT_TRUE(w.statuses.isEmpty());
}
