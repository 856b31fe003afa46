/*
 * Tests KeyProfile, which keeps key bindings per profile, against a simulated system: which action
 * a key gets, what an edit stores and saves, which profiles are offered, and how the three
 * switches act. A test using the fixture places files, settings and the frontmost application in
 * it, calls build() to create the store, and then drives the store. Later changes of the frontmost
 * application reach the store through the workspace it observes. Results are read from the store
 * itself and also from the files, settings and signals it leaves behind. Each test has its own
 * simulated system, so nothing carries over.
 */
#include "ProfileStoreFixture.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace tobrin;
using tobrin::test::configured;
using tobrin::test::ProfileStoreFixture;

namespace {

// One key of one profile with its action, the flat form in which the tables below list bindings.
struct Binding {
    QString profile;
    FKey key;
    KeyAction action;
};

// A mappings file holding each binding in the bare stored form.
QJsonObject mappingsFile(const std::vector<Binding> &bindings)
{
    QJsonObject top;
    for (const Binding &b : bindings) {
        // A profile not yet in the file yields an empty object here, so its first binding creates
        // it. The object is a copy, which is why it has to be inserted again after the change. A
        // second binding for the same profile and key replaces the first.
        QJsonObject profile = top.value(b.profile).toObject();
        profile.insert(rawValue(b.key), rawValue(b.action));
        top.insert(b.profile, profile);
    }
    return top;
}

// An application known only by its bundle identifier.
RunningApplication application(const QString &bundleId)
{
    RunningApplication app;
    app.bundleIdentifier = bundleId;
    return app;
}

// Bundle identifiers of applications, not profile ids: the matching presets have the ids "safari"
// and "terminal".
const QString kSafari = u"com.apple.Safari"_s;
const QString kTerminal = u"com.apple.Terminal"_s;

// The defaults leave everything on, so a table row with empty braces tests the lookup without any
// switch in play. Rows that do set them rely on the order master, function keys, other keys.
struct Switches {
    bool master = true;
    bool functionKeys = true;
    bool otherKeys = true;
};

// One lookup: the state before the key is pressed, the key, and the custom action it must give. An
// expected value of none means that the key keeps its default action.
struct LookupCase {
    const char *name;
    std::vector<Binding> bindings;
    std::optional<QString> frontmost; // bundle identifier; none for no frontmost application
    QString editorProfile;
    Switches switches;
    FKey key;
    std::optional<KeyAction> expected;
};

} // namespace

// A key is looked up in the frontmost application's profile, then in the all-applications profile,
// then in the one open in the editor. A step without an effective entry passes on to the next, and
// a switch that is off ends the lookup with none.
TEST(KeyProfileLookup, FollowsFrontmostThenAllApplicationsThenEditorProfile)
{
    // F5 means something different in each profile, so the action returned tells which of them
    // answered.
    const std::vector<Binding> safariAndGlobalF5 { { u"safari"_s, FKey::f5, KeyAction::safari },
        { u"global"_s, FKey::f5, KeyAction::notes } };
    // Dictation is the default action of F5, so an F5 entry holding it with no options is not
    // effective. In the row with Safari in front, such an entry lets the lookup go on to the
    // global notes binding.
    const std::vector<LookupCase> cases {
        { "frontmost application's profile wins", safariAndGlobalF5, kSafari, u"global"_s, {}, FKey::f5,
            KeyAction::safari },
        { "application without a profile gets the all-applications binding", safariAndGlobalF5, kTerminal, u"global"_s,
            {}, FKey::f5, KeyAction::notes },
        { "frontmost entry that is not effective falls through",
            { { u"safari"_s, FKey::f5, KeyAction::dictation }, { u"global"_s, FKey::f5, KeyAction::notes } }, kSafari,
            u"global"_s, {}, FKey::f5, KeyAction::notes },
        { "frontmost profile without the key falls through",
            { { u"safari"_s, FKey::f5, KeyAction::safari }, { u"global"_s, FKey::f6, KeyAction::mute } }, kSafari,
            u"global"_s, {}, FKey::f6, KeyAction::mute },
        { "profile open in the editor comes last",
            { { u"safari"_s, FKey::f7, KeyAction::finder }, { u"terminal"_s, FKey::f7, KeyAction::notes } }, kTerminal,
            u"safari"_s, {}, FKey::f7, KeyAction::notes },
        { "editor profile acts in any other application", { { u"safari"_s, FKey::f7, KeyAction::finder } }, kTerminal,
            u"safari"_s, {}, FKey::f7, KeyAction::finder },
        { "all applications before the editor profile",
            { { u"safari"_s, FKey::f7, KeyAction::finder }, { u"global"_s, FKey::f7, KeyAction::notes } },
            u"com.example.App"_s, u"safari"_s, {}, FKey::f7, KeyAction::notes },
        { "no frontmost application skips the application profile", safariAndGlobalF5, std::nullopt, u"global"_s, {},
            FKey::f5, KeyAction::notes },
        { "frontmost application without bundle identifier", safariAndGlobalF5, u""_s, u"global"_s, {}, FKey::f5,
            KeyAction::notes },
        { "the program itself frontmost", safariAndGlobalF5, u"com.tobrin.app"_s, u"safari"_s, {}, FKey::f5,
            KeyAction::notes },
        { "profile id is not a bundle identifier", { { u"safari"_s, FKey::f5, KeyAction::safari } }, u"safari"_s,
            u"global"_s, {}, FKey::f5, std::nullopt },
        { "bindings of a profile not offered do not act", { { kSafari, FKey::f5, KeyAction::notes } }, kSafari,
            u"global"_s, {}, FKey::f5, std::nullopt },
        { "entry holding the default action is never returned", { { u"global"_s, FKey::f5, KeyAction::dictation } },
            kTerminal, u"global"_s, {}, FKey::f5, std::nullopt },
        { "nothing bound", {}, kSafari, u"global"_s, {}, FKey::f5, std::nullopt },
        { "master switch off", safariAndGlobalF5, kSafari, u"global"_s, { false, true, true }, FKey::f5, std::nullopt },
        { "function-key switch off", safariAndGlobalF5, kSafari, u"global"_s, { true, false, true }, FKey::f5,
            std::nullopt },
        { "function-key switch off leaves the other keys", { { u"global"_s, FKey::capsLock, KeyAction::notes } },
            kSafari, u"global"_s, { true, false, true }, FKey::capsLock, KeyAction::notes },
        { "function-key switch off leaves F13", { { u"global"_s, FKey::f13, KeyAction::notes } }, kSafari, u"global"_s,
            { true, false, true }, FKey::f13, KeyAction::notes },
        { "other-keys switch off", { { u"global"_s, FKey::capsLock, KeyAction::notes } }, kSafari, u"global"_s,
            { true, true, false }, FKey::capsLock, std::nullopt },
        { "other-keys switch off leaves the function row", safariAndGlobalF5, kSafari, u"global"_s,
            { true, true, false }, FKey::f5, KeyAction::safari },
        { "master switch off beats every group", { { u"global"_s, FKey::capsLock, KeyAction::notes } }, kSafari,
            u"global"_s, { false, true, true }, FKey::capsLock, std::nullopt },
    };
    for (const LookupCase &c : cases) {
        SCOPED_TRACE(c.name);
        ProfileStoreFixture f;
        // File, switches and frontmost application are put in place before build(), so that the
        // store starts from them.
        f.writeFile(f.mappingsName, mappingsFile(c.bindings));
        f.sys.settings.setValue(u"Tobrin_InterceptionEnabled"_s, c.switches.master);
        f.sys.settings.setValue(u"Tobrin_FunctionKeysEnabled"_s, c.switches.functionKeys);
        f.sys.settings.setValue(u"Tobrin_OtherKeysEnabled"_s, c.switches.otherKeys);
        // No value leaves the workspace without a frontmost application, a different case from an
        // application whose identifier is empty.
        if (c.frontmost)
            f.sys.workspace.setFrontmostApplication(application(*c.frontmost));
        f.build();
        // The rows name a profile by its id, while the store takes a whole AppProfile, so the id
        // is looked up among the profiles offered.
        for (const AppProfile &p : f.store->availableProfiles()) {
            if (p.id() == c.editorProfile)
                f.store->setCurrentProfile(p);
        }
        // An id that is not offered would leave the global profile selected, and the row would
        // then test something else without notice.
        ASSERT_EQ(f.store->currentProfile().id(), c.editorProfile);

        EXPECT_EQ(f.store->runtimeCustomAction(c.key), c.expected);
        // The three lookups have to agree: action and configuration are both present or both
        // absent, and the effective one falls back to the key's default. With nothing bound, F5
        // gives none, none and dictation.
        const std::optional<ConfiguredAction> config = f.store->runtimeCustomConfig(c.key);
        EXPECT_EQ(config.has_value(), c.expected.has_value());
        EXPECT_EQ(f.store->runtimeEffectiveConfig(c.key).action, c.expected.value_or(defaultAction(c.key)));
    }
}

TEST(KeyProfileLookup, ReturnsTheStoredEntryWithItsOptions)
{
    ProfileStoreFixture f;
    f.build();
    ConfiguredAction config = configured(KeyAction::textSnippet, u"hello"_s);
    // A second option next to the text shows that the lookup returns the whole entry and not just
    // its action.
    config.screenCaptureMode = ScreenCaptureMode::window;
    f.store->setConfig(config, FKey::f8);
    // No application is in front here; the entry is found in the global profile, which is selected
    // at the start and so received the edit.
    EXPECT_EQ(f.store->runtimeCustomConfig(FKey::f8), config);
}

// The store caches the identifier of the frontmost application and renews it when the workspace
// announces an activation.
TEST(KeyProfileLookup, TracksTheActivatedApplication)
{
    ProfileStoreFixture f;
    // F5 is bound in both application profiles and not in the global one, so its action shows
    // which application the store believes to be in front.
    f.writeFile(f.mappingsName,
        mappingsFile(
            { { u"safari"_s, FKey::f5, KeyAction::safari }, { u"terminal"_s, FKey::f5, KeyAction::terminal } }));
    f.sys.workspace.setFrontmostApplication(application(kSafari));
    f.build();
    EXPECT_EQ(f.store->cachedFrontmostBundleId(), kSafari);
    EXPECT_EQ(f.store->runtimeCustomAction(FKey::f5), KeyAction::safari);

    // Without a second argument the call also announces the change, and the cache follows at once.
    f.sys.workspace.setFrontmostApplication(application(kTerminal));
    EXPECT_EQ(f.store->cachedFrontmostBundleId(), kTerminal);
    EXPECT_EQ(f.store->runtimeCustomAction(FKey::f5), KeyAction::terminal);

    // The cached identifier stands while the workspace names nobody.
    f.sys.workspace.setFrontmostApplication(std::nullopt);
    EXPECT_EQ(f.store->runtimeCustomAction(FKey::f5), KeyAction::terminal);

    // A notification that names no application takes the frontmost one, or empties the cache.
    f.sys.workspace.setFrontmostApplication(application(kSafari), false);
    // The change to Safari was made without an announcement, so the cache still holds Terminal
    // until this notification makes the store ask the workspace.
    f.sys.workspace.postActivation(std::nullopt);
    EXPECT_EQ(f.store->cachedFrontmostBundleId(), kSafari);
    f.sys.workspace.setFrontmostApplication(std::nullopt);
    // An application with an empty identifier counts as none named. The workspace has nobody to
    // offer either, so the cache is emptied and not left at Safari.
    f.sys.workspace.postActivation(application(u""_s));
    EXPECT_TRUE(f.store->cachedFrontmostBundleId().isEmpty());
}

// With an empty cache a key press asks the workspace directly, so the right profile answers even
// before the first notification. The answer serves that one press and is not kept.
TEST(KeyProfileLookup, AsksTheWorkspaceWhileNothingIsCachedWithoutCaching)
{
    ProfileStoreFixture f;
    f.writeFile(f.mappingsName, mappingsFile({ { u"safari"_s, FKey::f5, KeyAction::safari } }));
    f.build();
    EXPECT_TRUE(f.store->cachedFrontmostBundleId().isEmpty());
    // Passing false changes the frontmost application without telling the store, which leaves the
    // cache empty.
    f.sys.workspace.setFrontmostApplication(application(kSafari), false);
    EXPECT_EQ(f.store->runtimeCustomAction(FKey::f5), KeyAction::safari);
    EXPECT_TRUE(f.store->cachedFrontmostBundleId().isEmpty());
}

// The workspace outlives the store, so the store must take its observer back when destroyed, or a
// later activation would call into freed memory.
TEST(KeyProfileLookup, StopsObservingTheWorkspaceWhenDestroyed)
{
    ProfileStoreFixture f;
    f.build();
    EXPECT_EQ(f.sys.workspace.observerCount(), 1u);
    // Destroys the store alone; the fixture and its workspace live on.
    f.store.reset();
    EXPECT_EQ(f.sys.workspace.observerCount(), 0u);
    f.sys.workspace.setFrontmostApplication(application(kSafari)); // must not reach a dead store
}

// Lookups read the current bindings and the current editor profile, so an edit, a selection or a
// reset counts from the next key press.
TEST(KeyProfileLookup, FollowsEditsAndProfileChangesAtOnce)
{
    ProfileStoreFixture f;
    f.sys.workspace.setFrontmostApplication(application(kTerminal));
    f.build();
    // Edits go to the selected profile, hence a selection before each of them. Here Terminal is in
    // front while Safari's profile is open.
    f.store->setCurrentProfile(AppProfile::safari());
    f.store->setConfig(configured(KeyAction::finder), FKey::f9);
    // Neither Terminal nor the global profile binds F9, so the action comes from the last step,
    // the profile open in the editor.
    EXPECT_EQ(f.store->runtimeCustomAction(FKey::f9), KeyAction::finder);
    f.store->setCurrentProfile(AppProfile::global());
    // With the global profile open, the Safari binding is still stored, but no step of the lookup
    // reaches it.
    EXPECT_EQ(f.store->runtimeCustomAction(FKey::f9), std::nullopt);
    f.store->setCurrentProfile(AppProfile::terminal());
    f.store->setConfig(configured(KeyAction::notes), FKey::f9);
    f.store->setCurrentProfile(AppProfile::global());
    // The global profile is open again, yet the binding acts, because Terminal is the frontmost
    // application.
    EXPECT_EQ(f.store->runtimeCustomAction(FKey::f9), KeyAction::notes);
    // A reset also works on the selected profile, so Terminal's has to be chosen again first.
    f.store->setCurrentProfile(AppProfile::terminal());
    f.store->resetToDefault(FKey::f9);
    EXPECT_EQ(f.store->runtimeCustomAction(FKey::f9), std::nullopt);
    // Stores the binding once more, so that the reset of all profiles has something to remove.
    f.store->setConfig(configured(KeyAction::notes), FKey::f9);
    f.store->resetAllProfilesToDefaults();
    EXPECT_EQ(f.store->runtimeCustomAction(FKey::f9), std::nullopt);
}

// Bindings stay stored under an application's identifier even while no profile is offered for it,
// and act again as soon as the application is added.
TEST(KeyProfileLookup, AnApplicationAddedAgainGetsItsEarlierBindings)
{
    ProfileStoreFixture f;
    f.writeFile(f.mappingsName, mappingsFile({ { u"com.example.Editor"_s, FKey::f5, KeyAction::notes } }));
    f.sys.workspace.setFrontmostApplication(application(u"com.example.Editor"_s));
    f.build();
    EXPECT_EQ(f.store->runtimeCustomAction(FKey::f5), std::nullopt);
    f.store->addAppProfile(u"Editor"_s, u"com.example.Editor"_s, u"app"_s);
    // Adding the application selected its profile. Going back to the global one makes sure the
    // binding is found through the frontmost application and not through the editor step.
    f.store->setCurrentProfile(AppProfile::global());
    EXPECT_EQ(f.store->runtimeCustomAction(FKey::f5), KeyAction::notes);
}

// ---- Editing

TEST(KeyProfileEditing, StoresEffectiveConfigurationsAndRemovesTheRest)
{
    // A shortcut makes an entry effective only if it has a key: the first one below has a key code
    // and a modifier, the second a modifier alone.
    CustomShortcut withKey;
    withKey.id = QUuid::createUuid();
    withKey.keyCode = 12;
    withKey.command = true;
    CustomShortcut keyless;
    keyless.id = QUuid::createUuid();
    keyless.command = true;

    struct Case {
        const char *name;
        ConfiguredAction config;
        bool stored;
    };
    const KeyAction dictation = KeyAction::dictation; // F5's own action
    // For a key's default action, a non-empty text, a shortcut with a key or a companion's bundle
    // identifier is enough to keep the entry. A capture mode or a companion's name alone is not,
    // and such a configuration removes the binding.
    const std::vector<Case> cases {
        { "another action", configured(KeyAction::notes), true },
        { "default action, no payload", configured(dictation), false },
        { "default action with a text", configured(dictation, u"hi"_s), true },
        { "default action with an empty text", configured(dictation, u""_s), false },
        { "default action with a shortcut",
            ConfiguredAction(ConfiguredActionFields { .action = dictation, .customShortcuts = { withKey } }), true },
        { "default action with a keyless shortcut",
            ConfiguredAction(ConfiguredActionFields { .action = dictation, .customShortcuts = { keyless } }), false },
        { "default action with a capture mode only",
            ConfiguredAction(
                ConfiguredActionFields { .action = dictation, .screenCaptureMode = ScreenCaptureMode::screen }),
            false },
        { "default action with a companion's name only",
            ConfiguredAction(ConfiguredActionFields { .action = dictation, .quickFlipCompanionAppName = u"Mail"_s }),
            false },
        { "default action with a companion",
            ConfiguredAction(
                ConfiguredActionFields { .action = dictation, .quickFlipCompanionBundleId = u"com.apple.mail"_s }),
            true },
    };

    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ProfileStoreFixture f;
        f.build();
        // Gives F5 an entry first, so that the rows with nothing to store prove a removal and not
        // just an absence.
        f.store->setConfig(configured(KeyAction::finder), FKey::f5);
        // The count and the signal spy both start after that first edit, so they measure the
        // second one alone.
        const qint64 usesBefore = f.usage->useCount(c.config.action);
        QSignalSpy changed(f.store.get(), &KeyProfile::profileMappingsChanged);

        f.store->setConfig(c.config, FKey::f5);

        // Storing and removing each announce the change exactly once.
        EXPECT_EQ(changed.count(), 1);
        const KeyMappings now = f.store->currentMappings();
        EXPECT_EQ(now.contains(FKey::f5), c.stored);
        if (c.stored) {
            EXPECT_EQ(now.at(FKey::f5), c.config);
        }
        // Only a stored configuration counts as a use; putting a key back to its default adds
        // nothing.
        EXPECT_EQ(f.usage->useCount(c.config.action), usesBefore + (c.stored ? 1 : 0));
        EXPECT_EQ(f.store->isCustomized(FKey::f5), c.stored);
        // Saved either way, and both files agree.
        const auto saved = readProfileMappings(f.file(f.mappingsName).value_or(QByteArray()));
        // The next line dereferences the result, so the test must stop here if there is none.
        ASSERT_TRUE(saved.has_value());
        EXPECT_EQ(*saved, f.store->profileMappings());
        // Compares the bytes, so the backup has to be written in the same edit as the main file.
        EXPECT_EQ(f.file(f.backupName), f.file(f.mappingsName));
    }
}

// The second call changes no binding but is still counted, so the count tells how often an action
// was chosen and not how many keys hold it.
TEST(KeyProfileEditing, CountsEveryStoreOfTheSameConfiguration)
{
    ProfileStoreFixture f;
    f.build();
    f.store->setConfig(configured(KeyAction::notes), FKey::f3);
    f.store->setConfig(configured(KeyAction::notes), FKey::f3);
    EXPECT_EQ(f.usage->useCount(KeyAction::notes), 2);
    // Reads the count from the usage file, nested under the action's stored text, to show that it
    // is saved with the edit.
    const QJsonObject usageFile = QJsonDocument::fromJson(f.file(u"action_usage.json"_s).value()).object();
    EXPECT_EQ(usageFile.value(u"notes").toObject().value(u"useCount").toInteger(), 2);
}

TEST(KeyProfileEditing, AnEmptiedProfileStaysAsAnEmptyEntry)
{
    ProfileStoreFixture f;
    f.build();
    f.store->setConfig(configured(KeyAction::notes), FKey::f1);
    // Brightness down is the default action of F1, so this call takes the binding away again.
    f.store->setConfig(configured(KeyAction::brightnessDown), FKey::f1);
    const QJsonObject saved = QJsonDocument::fromJson(f.file(f.mappingsName).value()).object();
    // The profile keeps its entry with an empty object. Resetting all profiles is different: it
    // removes the entries themselves.
    EXPECT_EQ(saved, (QJsonObject { { u"global"_s, QJsonObject {} } }));
    EXPECT_EQ(f.store->totalCustomizedKeysCount(), 0);
}

TEST(KeyProfileEditing, ResetsSaveEvenWhenNothingChanges)
{
    ProfileStoreFixture f;
    f.build();
    // Creating the store writes no mappings file, so the file found below comes from the reset.
    EXPECT_FALSE(f.file(f.mappingsName).has_value());
    // F4 has no binding, yet the reset saves and leaves an empty entry for the selected profile.
    f.store->resetToDefault(FKey::f4);
    EXPECT_EQ(QJsonDocument::fromJson(f.file(f.mappingsName).value()).object(),
        (QJsonObject { { u"global"_s, QJsonObject {} } }));
    EXPECT_EQ(f.usage->useCount(KeyAction::spotlight), 0);
}

// Contrasts the two resets: one empties the selected profile and leaves its entry, the other drops
// the entries of all profiles.
TEST(KeyProfileEditing, ResettingOneProfileKeepsTheOthers)
{
    ProfileStoreFixture f;
    f.writeFile(f.mappingsName,
        mappingsFile({ { u"global"_s, FKey::f1, KeyAction::notes }, { u"safari"_s, FKey::f2, KeyAction::finder } }));
    f.build();
    f.store->resetCurrentProfileToDefaults();
    EXPECT_TRUE(f.store->profileMappings().at(u"global"_s).empty());
    EXPECT_EQ(f.store->profileMappings().at(u"safari"_s).size(), 1u);

    // Terminal has no entry yet; resetting it creates an empty one.
    f.store->setCurrentProfile(AppProfile::terminal());
    f.store->resetCurrentProfileToDefaults();
    EXPECT_TRUE(f.store->profileMappings().contains(u"terminal"_s));

    f.store->resetAllProfilesToDefaults();
    EXPECT_TRUE(f.store->profileMappings().empty());
    // After the full reset the file holds an empty object, without so much as an entry for the
    // global profile.
    EXPECT_EQ(QJsonDocument::fromJson(f.file(f.mappingsName).value()).object(), QJsonObject {});
    EXPECT_EQ(f.file(f.backupName), f.file(f.mappingsName));
}

// Changing the action alone edits the existing configuration, whereas setConfig replaces it as a
// whole.
TEST(KeyProfileEditing, SetActionKeepsTheOtherOptions)
{
    ProfileStoreFixture f;
    f.build();
    ConfiguredAction config = configured(KeyAction::screenCapture);
    config.screenCaptureDestination = ScreenCaptureDestination::file;
    f.store->setConfig(config, FKey::f6);
    f.store->setAction(KeyAction::notes, FKey::f6);
    EXPECT_EQ(f.store->actionInEditor(FKey::f6), KeyAction::notes);
    // The destination was set for the screen capture and survives the change to notes.
    EXPECT_EQ(f.store->actionConfig(FKey::f6).screenCaptureDestination, ScreenCaptureDestination::file);
}

// Entries read from a file are not filtered as edits are, so a key's default action can stand as
// an entry. Whether such an entry counts depends on which method is asked.
TEST(KeyProfileEditing, EntriesFromTheFileAreTakenAsStoredButCountOnlyWhenEffective)
{
    ProfileStoreFixture f;
    f.writeFile(f.mappingsName,
        mappingsFile({ { u"global"_s, FKey::f5, KeyAction::dictation }, { u"global"_s, FKey::f6, KeyAction::notes },
            { u"global"_s, FKey::capsLock, KeyAction::finder },
            { u"global"_s, FKey::section, KeyAction::nativeSection } }));
    f.build();
    EXPECT_EQ(f.store->actionConfig(FKey::f5), ConfiguredAction(KeyAction::dictation));
    // F5 holds its own default action without options, so it has an entry but is not customized.
    EXPECT_FALSE(f.store->isCustomized(FKey::f5));
    EXPECT_TRUE(f.store->isCustomized(FKey::f6));
    // F7 has no entry and reports a configuration made from its default action.
    EXPECT_EQ(f.store->actionConfig(FKey::f7), ConfiguredAction(KeyAction::previousTrack));
    // F6 is the one customized function key and Caps Lock the one customized other key. F5 and the
    // section key hold their own actions and are left out.
    EXPECT_EQ(f.store->customizedFunctionKeysCount(), 1);
    EXPECT_EQ(f.store->customizedOtherKeysCount(), 1);
    // The total is the number of stored entries: 4, with F5 and the section key included.
    EXPECT_EQ(f.store->totalCustomizedKeysCount(), 4);
}

TEST(KeyProfileEditing, SelectingAProfileWritesNothing)
{
    ProfileStoreFixture f;
    f.build();
    // Selecting announces itself through a signal of its own, and choosing the same profile again
    // announces it a second time.
    QSignalSpy changed(f.store.get(), &KeyProfile::currentProfileChanged);
    f.store->setCurrentProfile(AppProfile::xcode());
    f.store->setCurrentProfile(AppProfile::xcode());
    EXPECT_EQ(changed.count(), 2);
    EXPECT_FALSE(f.file(f.mappingsName).has_value());
    EXPECT_TRUE(f.store->currentMappings().empty());
}

// ---- Profiles

TEST(KeyProfileProfiles, AddingAnApplicationSelectsItsOneProfile)
{
    struct Case {
        const char *name;
        QString bundleId;
        qsizetype profilesAfter;
        QString currentAfter;
    };
    // There are five presets, so a new application makes six. "terminal" is the id of a preset but
    // not its bundle identifier; the clash of ids means that nothing is added and the selection
    // stays.
    const std::vector<Case> cases {
        { "a new application is appended and selected", u"com.example.Editor"_s, 6, u"com.example.Editor"_s },
        { "a preset's application selects the preset", kSafari, 5, u"safari"_s },
        { "an id already taken changes nothing", u"terminal"_s, 5, u"xcode"_s },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ProfileStoreFixture f;
        f.build();
        // Starting from a profile that no successful row ends in makes a changed selection
        // visible, and an unchanged one too.
        f.store->setCurrentProfile(AppProfile::xcode());
        f.store->addAppProfile(u"Name"_s, c.bundleId, u"app"_s);
        EXPECT_EQ(f.store->availableProfiles().size(), c.profilesAfter);
        EXPECT_EQ(f.store->currentProfile().id(), c.currentAfter);
        // Adding a profile does not write the mappings file; bindings and resets do that.
        EXPECT_FALSE(f.file(f.mappingsName).has_value());
    }
}

TEST(KeyProfileProfiles, AddingTheSameApplicationTwiceKeepsOneProfile)
{
    ProfileStoreFixture f;
    // A binding stored under the application's identifier is there before its profile is, and
    // shows below that the new profile picks it up.
    f.writeFile(f.mappingsName, mappingsFile({ { u"com.example.Editor"_s, FKey::f2, KeyAction::notes } }));
    f.build();
    f.store->addAppProfile(u"Editor"_s, u"com.example.Editor"_s, u"app"_s);
    // New profiles go to the end of the list, after the presets.
    const AppProfile added = f.store->availableProfiles().constLast();
    // The bundle identifier serves as the profile's id as well, which is what ties it to bindings
    // stored earlier.
    EXPECT_EQ(added, AppProfile(u"com.example.Editor"_s, u"Editor"_s, u"com.example.Editor"_s, u"app"_s));
    EXPECT_EQ(f.store->currentMappings().at(FKey::f2).action, KeyAction::notes);

    // Leaves the added profile, so that the check at the end shows the second call selecting it
    // again.
    f.store->setCurrentProfile(AppProfile::global());
    // The identifier decides: the different name and icon are dropped and the first profile stays
    // as it was.
    f.store->addAppProfile(u"Editor again"_s, u"com.example.Editor"_s, u"other"_s);
    EXPECT_EQ(f.store->availableProfiles().size(), 6);
    EXPECT_EQ(f.store->currentProfile(), added);
}

// Without a mappings file the offered list is exactly the presets, in their own order.
TEST(KeyProfileProfiles, StartsWithThePresetsAndTheAllApplicationsProfile)
{
    ProfileStoreFixture f;
    f.build();
    EXPECT_EQ(f.store->availableProfiles(), AppProfile::presets());
    EXPECT_EQ(f.store->currentProfile(), AppProfile::global());
}

// Profiles come back from the identifiers in the mappings file. One is offered if it has at least
// one binding and no preset covers it, under the name from its desktop entry or, failing that,
// under its identifier.
TEST(KeyProfileProfiles, ApplicationsWithStoredBindingsAreOfferedAgainAtStart)
{
    ProfileStoreFixture f;
    // The three that return differ in their desktop entries: xterm has one with a name, Nameless
    // has one without, and Gone has none at all. The last two are therefore named by their
    // identifiers.
    QJsonObject file = mappingsFile({
        { u"xterm"_s, FKey::f5, KeyAction::notes },
        { u"org.example.Nameless"_s, FKey::f6, KeyAction::calculator },
        { u"com.example.Gone"_s, FKey::f7, KeyAction::notes },
        { u"safari"_s, FKey::f8, KeyAction::notes },
        // Under a preset's application identifier: the preset covers it.
        { kSafari, FKey::f9, KeyAction::notes },
        { u"global"_s, FKey::f2, KeyAction::notes },
    });
    // A profile whose bindings were all removed is not offered again.
    file.insert(u"org.example.Emptied"_s, QJsonObject {});
    f.writeFile(f.mappingsName, file);
    const QString apps = u"/usr/share/applications"_s;
    f.sys.applicationFolders.setSystemFolders({ u"/usr/local/share/applications"_s, apps });
    // The file name without ".desktop" is the identifier that the stored profile is matched by.
    f.sys.applicationFolders.addFile(apps + u"/xterm.desktop"_s, "[Desktop Entry]\nType=Application\nName=XTerm\n");
    f.sys.applicationFolders.addFile(apps + u"/org.example.Nameless.desktop"_s, "[Desktop Entry]\nType=Application\n");
    // Emptied does have a desktop entry, so its lack of bindings is the only thing that keeps it
    // out.
    f.sys.applicationFolders.addFile(apps + u"/org.example.Emptied.desktop"_s, "[Desktop Entry]\nType=Application\n");
    f.build();
    // Listens from after the build, so the count covers the offering alone.
    QSignalSpy offered(f.store.get(), &KeyProfile::availableProfilesChanged);
    f.store->offerStoredProfiles(f.sys.applicationFolders);

    QList<AppProfile> expected = AppProfile::presets();
    // In identifier order, as adding the application names and draws them.
    expected.append(AppProfile(u"com.example.Gone"_s, u"com.example.Gone"_s, u"com.example.Gone"_s, u"app.fill"_s));
    expected.append(
        AppProfile(u"org.example.Nameless"_s, u"org.example.Nameless"_s, u"org.example.Nameless"_s, u"app.fill"_s));
    expected.append(AppProfile(u"xterm"_s, u"XTerm"_s, u"xterm"_s, u"app.fill"_s));
    EXPECT_EQ(f.store->availableProfiles(), expected);
    // Three profiles arrive under one signal.
    EXPECT_EQ(offered.count(), 1);
    // Unlike adding an application by hand, offering stored profiles leaves the selection alone.
    EXPECT_EQ(f.store->currentProfile(), AppProfile::global());

    // Each answers its application's keys at a press, as a profile added by hand does.
    f.sys.workspace.setFrontmostApplication(application(u"xterm"_s));
    EXPECT_EQ(f.store->runtimeCustomAction(FKey::f5), KeyAction::notes);
    // Adding the application again selects the offered profile instead of a second one.
    f.store->addAppProfile(u"XTerm"_s, u"xterm"_s, u"app.fill"_s);
    EXPECT_EQ(f.store->availableProfiles().size(), expected.size());
    EXPECT_EQ(f.store->currentProfile().id(), u"xterm"_s);

    // Offering again adds nothing.
    f.store->offerStoredProfiles(f.sys.applicationFolders);
    EXPECT_EQ(f.store->availableProfiles().size(), expected.size());
    // With nothing new to add, no signal is sent either.
    EXPECT_EQ(offered.count(), 1);
    // Offering profiles writes nothing: the file stays as it was.
    EXPECT_EQ(f.file(f.mappingsName), QJsonDocument(file).toJson(QJsonDocument::Indented));
}

// The name a stored profile comes back with is that of the user's own entry of the application, which the chooser
// shows and the launch starts, not the system's entry it overrides.
TEST(KeyProfileProfiles, AStoredProfileIsNamedAfterTheUsersOwnEntry)
{
    ProfileStoreFixture f;
    f.writeFile(f.mappingsName, mappingsFile({ { u"org.example.Editor"_s, FKey::f5, KeyAction::notes } }));
    // The user's folder gets an entry with the same file name as the one in the system folder.
    // Both describe one application, and their different names reveal which was read.
    f.sys.applicationFolders.setUserFolder(u"/home/user/.local/share/applications"_s);
    f.sys.applicationFolders.addFile(
        u"/usr/share/applications/org.example.Editor.desktop"_s, "[Desktop Entry]\nType=Application\nName=Editor\n");
    f.sys.applicationFolders.addFile(u"/home/user/.local/share/applications/org.example.Editor.desktop"_s,
        "[Desktop Entry]\nType=Application\nName=My Editor\n");
    f.build();
    f.store->offerStoredProfiles(f.sys.applicationFolders);
    // Two desktop entries must still give one profile. The test stops here otherwise, since the
    // next line looks at the last profile in the list.
    ASSERT_EQ(f.store->availableProfiles().size(), AppProfile::presets().size() + 1);
    EXPECT_EQ(f.store->availableProfiles().constLast().name(), u"My Editor"_s);
}

// ---- Switches

TEST(KeyProfileSwitches, ReadTheirSettingsAndDefaultToOn)
{
    struct Case {
        const char *name;
        std::vector<std::pair<QString, QVariant>> stored;
        Switches expected;
    };
    // A missing value or a text such as "maybe" leaves a switch on. The text "false" and the
    // number 0 turn it off, and 1 means on.
    const std::vector<Case> cases {
        { "nothing stored", {}, { true, true, true } },
        { "other keys stored off", { { u"Tobrin_OtherKeysEnabled"_s, false } }, { true, true, false } },
        { "master stored off", { { u"Tobrin_InterceptionEnabled"_s, false } }, { false, true, true } },
        { "function keys stored as text", { { u"Tobrin_FunctionKeysEnabled"_s, u"false"_s } }, { true, false, true } },
        { "a value with no Boolean reading is the default", { { u"Tobrin_InterceptionEnabled"_s, u"maybe"_s } },
            { true, true, true } },
        { "numbers", { { u"Tobrin_InterceptionEnabled"_s, 0 }, { u"Tobrin_OtherKeysEnabled"_s, 1 } },
            { false, true, true } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ProfileStoreFixture f;
        for (const auto &[key, value] : c.stored)
            f.sys.settings.setValue(key, value);
        f.build();
        EXPECT_EQ(f.store->isInterceptionEnabled(), c.expected.master);
        EXPECT_EQ(f.store->isFunctionKeysEnabled(), c.expected.functionKeys);
        EXPECT_EQ(f.store->isOtherKeysEnabled(), c.expected.otherKeys);
    }
}

// Setting a switch writes and announces it even if the value is already in force, as the first
// call for each switch shows.
TEST(KeyProfileSwitches, EveryWriteIsStoredAndAnnounced)
{
    ProfileStoreFixture f;
    f.build();
    // Member pointers to the setter and its signal let one loop test the three switches alike.
    struct Switch {
        void (KeyProfile::*set)(bool);
        void (KeyProfile::*signal)();
        QString key;
    };
    const std::vector<Switch> switches {
        { &KeyProfile::setInterceptionEnabled, &KeyProfile::interceptionEnabledChanged,
            u"Tobrin_InterceptionEnabled"_s },
        { &KeyProfile::setFunctionKeysEnabled, &KeyProfile::functionKeysEnabledChanged,
            u"Tobrin_FunctionKeysEnabled"_s },
        { &KeyProfile::setOtherKeysEnabled, &KeyProfile::otherKeysEnabledChanged, u"Tobrin_OtherKeysEnabled"_s },
    };
    for (const Switch &s : switches) {
        SCOPED_TRACE(s.key.toStdString());
        QSignalSpy spy(f.store.get(), s.signal);
        // Building the store writes no default into the settings; the key appears with the first
        // write.
        EXPECT_FALSE(f.sys.settings.contains(s.key));
        (f.store.get()->*s.set)(true); // unchanged, still written and announced
        EXPECT_EQ(f.sys.settings.value(s.key), QVariant(true));
        (f.store.get()->*s.set)(false);
        EXPECT_EQ(f.sys.settings.value(s.key), QVariant(false));
        // Two calls, two signals, although the first did not change the value.
        EXPECT_EQ(spy.count(), 2);
    }
}

TEST(KeyProfileSwitches, InterceptionIsActivePerGroup)
{
    ProfileStoreFixture f;
    f.build();
    f.store->setFunctionKeysEnabled(false);
    // F12 ends the function-row group. F13 and the globe key follow the other-keys switch, which
    // is still on.
    EXPECT_FALSE(f.store->isInterceptionActive(FKey::f12));
    EXPECT_TRUE(f.store->isInterceptionActive(FKey::f13));
    EXPECT_TRUE(f.store->isInterceptionActive(FKey::fnGlobe));
    // The function keys go back on first, so that the master switch alone explains why no key is
    // active afterwards.
    f.store->setFunctionKeysEnabled(true);
    f.store->setInterceptionEnabled(false);
    for (FKey key : allCases<FKey>())
        EXPECT_FALSE(f.store->isInterceptionActive(key));
}

// A key is effectively active only if it is customized and interception is on for its group;
// either one missing is enough to make it inactive.
TEST(KeyProfileSwitches, EffectivelyActiveNeedsACustomizationAndItsSwitch)
{
    ProfileStoreFixture f;
    f.build();
    f.store->setConfig(configured(KeyAction::notes), FKey::capsLock);
    EXPECT_TRUE(f.store->isEffectivelyActive(FKey::capsLock));
    // The switches are on for F1, but it has no customization.
    EXPECT_FALSE(f.store->isEffectivelyActive(FKey::f1));
    f.store->setOtherKeysEnabled(false);
    // The binding is still stored; its switch alone makes the key inactive.
    EXPECT_FALSE(f.store->isEffectivelyActive(FKey::capsLock));
}

// ---- Creation

TEST(KeyProfileCreation, TheBackupCopyIsNamedAfterTheMappingsFile)
{
    EXPECT_EQ(KeyProfile::backupFileName(u"profiles_mappings.json"_s), u"profiles_mappings.backup.json"_s);
    EXPECT_EQ(KeyProfile::backupFileName(u"mappings.json"_s), u"mappings.backup.json"_s);
    // Only the last suffix gives way to the backup ending, so "a.b" survives whole. A name without
    // a suffix gets ".backup.json" appended, and the leading dot of ".hidden" does not count as
    // the start of one.
    EXPECT_EQ(KeyProfile::backupFileName(u"a.b.json"_s), u"a.b.backup.json"_s);
    EXPECT_EQ(KeyProfile::backupFileName(u"mappings"_s), u"mappings.backup.json"_s);
    EXPECT_EQ(KeyProfile::backupFileName(u".hidden"_s), u".hidden.backup.json"_s);
}

TEST(KeyProfileCreation, ACustomFileKeepsItsOwnBackupCopy)
{
    // Built by hand to pass a file name of its own. The order of declaration matters: the store is
    // destroyed first, then the usage tracker, then the simulated system they were given.
    sim::SimSystem sys;
    ActionUsageTracker usage(sys.settings, sys.dataFolder, sys.console, sys.clock);
    KeyProfile store(sys.settings, sys.dataFolder, sys.console, sys.workspace, usage, u"custom.json"_s);
    store.setConfig(configured(KeyAction::notes), FKey::f1);
    EXPECT_TRUE(sys.dataFolder.exists(u"custom.json"_s));
    EXPECT_TRUE(sys.dataFolder.exists(u"custom.backup.json"_s));
    // Neither the main file nor its backup may fall back to the usual name, or two stores would
    // mix their bindings.
    EXPECT_FALSE(sys.dataFolder.exists(u"profiles_mappings.json"_s));
}
