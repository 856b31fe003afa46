#include "Tobrin/model/KeyProfile.h"

#include "Tobrin/model/ActionUsageTracker.h"
#include "Tobrin/model/Settings.h"
#include "Tobrin/platform/ApplicationFolders.h"
#include "Tobrin/platform/ConsoleSink.h"
#include "Tobrin/platform/DataFolder.h"
#include "Tobrin/platform/SettingsStore.h"

#include <QFileInfo>
#include <QSet>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace tobrin {

KeyProfile::KeyProfile(SettingsStore &settings, DataFolder &folder, ConsoleSink &console, Workspace &workspace,
    ActionUsageTracker &usage, const QString &mappingsFileName, QObject *parent)
    : QObject(parent)
    , m_settings(settings)
    , m_folder(folder)
    , m_console(console)
    , m_workspace(workspace)
    , m_usage(usage)
    , m_backupName(backupFileName(mappingsFileName))
    , m_file(folder, mappingsFileName, u"the profile mappings"_s, [this](const NoticeText &text) { tellProblem(text); })
    , m_currentProfile(AppProfile::global())
    , m_availableProfiles(AppProfile::presets())
{
    // The backup copy is written once the mappings file itself was. Each failed save has its line on the console;
    // the status line hears of the first of a run of them, and of the save that ends it.
    m_file.setCopies({ m_backupName });
    m_file.setSaveReport([this](const WriteResult &written) {
        if (!written)
            m_console.print(u"[Tobrin] Failed to save profile mappings: "_s + written.error);
        else if (!written.copyError.isEmpty())
            m_console.print(u"[Tobrin] Failed to save the backup of the profile mappings: "_s + written.copyError);
    });
    connect(&m_file, &KeptFile::failingChanged, this, &KeyProfile::saveFailingChanged);
    m_file.setRejoin([this](const std::optional<QByteArray> &now, const QByteArray &base) { rejoin(now, base); });
    m_interceptionEnabled = readSetting(m_settings, setting::interceptionEnabled);
    m_functionKeysEnabled = readSetting(m_settings, setting::functionKeysEnabled);
    m_otherKeysEnabled = readSetting(m_settings, setting::otherKeysEnabled);
    // A folder that cannot be made shows up as a failed save later.
    m_folder.ensureExists();
    rebuildIndex();
    load();
    setupWorkspaceObserver();
}

KeyProfile::~KeyProfile()
{
    // A file that can be read again by now gets the last edits too.
    m_file.lookAgain();
    // An edit made just before quitting reaches the disk, and a failure is still told.
    m_folder.flushWrites();
    if (m_activationObserver)
        m_workspace.removeActivationObserver(*m_activationObserver);
}

QString KeyProfile::backupFileName(const QString &mappingsFileName)
{
    const qsizetype slash = mappingsFileName.lastIndexOf(u'/');
    const qsizetype dot = mappingsFileName.lastIndexOf(u'.');
    const QString stem = dot > slash + 1 ? mappingsFileName.left(dot) : mappingsFileName;
    return stem + u".backup.json"_s;
}

// ---- Profiles

void KeyProfile::setCurrentProfile(const AppProfile &profile)
{
    m_currentProfile = profile;
    m_currentKeys = effectiveKeysOf(m_currentProfile.id());
    Q_EMIT currentProfileChanged();
}

const AppProfile *KeyProfile::offeredProfileFor(const QString &bundleId) const
{
    // A second profile for an application that already has one would never be reached at a key press.
    for (const AppProfile &profile : m_availableProfiles) {
        if (profile.bundleIdentifier() == bundleId)
            return &profile;
    }
    for (const AppProfile &profile : m_availableProfiles) {
        if (profile.id() == bundleId)
            return &profile;
    }
    return nullptr;
}

void KeyProfile::addAppProfile(const QString &name, const QString &bundleId, const QString &iconName)
{
    if (const AppProfile *offered = offeredProfileFor(bundleId)) {
        // A profile whose id alone is taken is not the application's, and stays unselected.
        if (offered->bundleIdentifier() == bundleId)
            setCurrentProfile(*offered);
        return;
    }
    m_availableProfiles.append(AppProfile(bundleId, name, bundleId, iconName));
    rebuildRoutes();
    Q_EMIT availableProfilesChanged();
    setCurrentProfile(m_availableProfiles.constLast());
}

void KeyProfile::offerStoredProfiles(const ApplicationFolders &folders)
{
    // Told apart in a set, not along the list: a file may hold tens of thousands of profiles.
    QSet<QString> covered;
    for (const AppProfile &profile : std::as_const(m_availableProfiles)) {
        covered.insert(profile.id());
        if (profile.bundleIdentifier())
            covered.insert(*profile.bundleIdentifier());
    }
    QStringList ids;
    for (const auto &[id, keys] : m_mappings) {
        if (!keys.empty() && !covered.contains(id))
            ids.append(id);
    }
    if (ids.isEmpty())
        return;
    const QHash<QString, DesktopEntry> entries = folders.entriesFor(ids);
    m_availableProfiles.reserve(m_availableProfiles.size() + ids.size());
    for (const QString &id : std::as_const(ids)) {
        const auto entry = entries.constFind(id);
        const QString name = entry != entries.cend() && entry->hasName ? entry->name : id;
        m_availableProfiles.append(AppProfile(id, name, id, AppProfile::applicationIcon.toString()));
    }
    rebuildRoutes();
    Q_EMIT availableProfilesChanged();
}

// ---- Editing the current profile

KeyMappings KeyProfile::currentMappings() const
{
    const auto it = m_mappings.find(m_currentProfile.id());
    return it == m_mappings.end() ? KeyMappings {} : it->second;
}

void KeyProfile::setCurrentMappings(KeyMappings mappings) { storeCurrent(std::move(mappings)); }

ConfiguredAction KeyProfile::actionConfig(FKey key) const
{
    const auto profile = m_mappings.find(m_currentProfile.id());
    if (profile != m_mappings.end()) {
        const auto entry = profile->second.find(key);
        if (entry != profile->second.end())
            return entry->second;
    }
    return ConfiguredAction(defaultAction(key));
}

KeyAction KeyProfile::actionInEditor(FKey key) const { return actionConfig(key).action; }

void KeyProfile::setConfig(const ConfiguredAction &config, FKey key, Use use)
{
    KeyMappings mappings = currentMappings();
    if (config.isEffectivelyCustom(key)) {
        mappings.insert_or_assign(key, config);
        if (use == Use::counted)
            m_usage.recordUsage(config.action);
    } else {
        mappings.erase(key);
    }
    storeCurrent(std::move(mappings));
    save();
}

void KeyProfile::setAction(KeyAction action, FKey key)
{
    ConfiguredAction config = actionConfig(key);
    config.action = action;
    setConfig(config, key);
}

void KeyProfile::resetToDefault(FKey key)
{
    KeyMappings mappings = currentMappings();
    mappings.erase(key);
    storeCurrent(std::move(mappings));
    save();
}

void KeyProfile::resetCurrentProfileToDefaults()
{
    storeCurrent(KeyMappings {});
    save();
}

void KeyProfile::resetAllProfilesToDefaults()
{
    setProfileMappings(ProfileMappings {});
    save();
}

// ---- Queries

bool KeyProfile::isCustomized(FKey key) const
{
    return m_currentKeys && (*m_currentKeys)[static_cast<std::size_t>(key)];
}

bool KeyProfile::isInterceptionActive(FKey key) const
{
    if (!m_interceptionEnabled)
        return false;
    return isFunctionRowKey(key) ? m_functionKeysEnabled : m_otherKeysEnabled;
}

bool KeyProfile::isEffectivelyActive(FKey key) const { return isCustomized(key) && isInterceptionActive(key); }

int KeyProfile::countCustomized(bool functionRow) const
{
    const auto profile = m_mappings.find(m_currentProfile.id());
    if (profile == m_mappings.end())
        return 0;
    int count = 0;
    for (const auto &entry : profile->second) {
        if (isFunctionRowKey(entry.first) == functionRow && isCustomized(entry.first))
            ++count;
    }
    return count;
}

int KeyProfile::customizedFunctionKeysCount() const { return countCustomized(true); }

int KeyProfile::customizedOtherKeysCount() const { return countCustomized(false); }

int KeyProfile::totalCustomizedKeysCount() const
{
    const auto profile = m_mappings.find(m_currentProfile.id());
    return profile == m_mappings.end() ? 0 : static_cast<int>(profile->second.size());
}

// ---- Switches

void KeyProfile::setInterceptionEnabled(bool on)
{
    m_interceptionEnabled = on;
    writeSetting(m_settings, setting::interceptionEnabled, m_interceptionEnabled);
    Q_EMIT interceptionEnabledChanged();
}

void KeyProfile::setFunctionKeysEnabled(bool on)
{
    m_functionKeysEnabled = on;
    writeSetting(m_settings, setting::functionKeysEnabled, m_functionKeysEnabled);
    Q_EMIT functionKeysEnabledChanged();
}

void KeyProfile::setOtherKeysEnabled(bool on)
{
    m_otherKeysEnabled = on;
    writeSetting(m_settings, setting::otherKeysEnabled, m_otherKeysEnabled);
    Q_EMIT otherKeysEnabledChanged();
}

// ---- Lookup at a key press

const ConfiguredAction *KeyProfile::findRuntimeConfig(FKey key) const
{
    if (!isInterceptionActive(key))
        return nullptr;
    const auto index = static_cast<std::size_t>(key);

    // The workspace is asked only until an activation has been seen.
    std::optional<RunningApplication> asked;
    const QString *frontmost = &m_cachedFrontmostBundleId;
    if (frontmost->isEmpty()) {
        asked = m_workspace.frontmostApplication();
        frontmost = asked ? &asked->bundleIdentifier : nullptr;
    }
    if (frontmost && !frontmost->isEmpty()) {
        // Only the first profile of the application counts, whether or not it binds the key.
        for (const Route &route : m_routes) {
            if (route.bundleId == *frontmost) {
                if (route.keys && (*route.keys)[index])
                    return (*route.keys)[index];
                break;
            }
        }
    }
    if (m_globalKeys && (*m_globalKeys)[index])
        return (*m_globalKeys)[index];
    if (m_currentKeys && (*m_currentKeys)[index])
        return (*m_currentKeys)[index];
    return nullptr;
}

std::optional<ConfiguredAction> KeyProfile::runtimeCustomConfig(FKey key) const
{
    const ConfiguredAction *found = findRuntimeConfig(key);
    return found ? std::optional<ConfiguredAction>(*found) : std::nullopt;
}

ConfiguredAction KeyProfile::runtimeEffectiveConfig(FKey key) const
{
    const ConfiguredAction *found = findRuntimeConfig(key);
    return found ? *found : ConfiguredAction(defaultAction(key));
}

std::optional<KeyAction> KeyProfile::runtimeCustomAction(FKey key) const
{
    const ConfiguredAction *found = findRuntimeConfig(key);
    return found ? std::optional<KeyAction>(found->action) : std::nullopt;
}

QString KeyProfile::bundleIdOf(const std::optional<RunningApplication> &application)
{
    return application ? application->bundleIdentifier : QString();
}

void KeyProfile::setupWorkspaceObserver()
{
    m_cachedFrontmostBundleId = bundleIdOf(m_workspace.frontmostApplication());
    m_activationObserver
        = m_workspace.addActivationObserver([this](const std::optional<RunningApplication> &activated) {
              QString bundleId = bundleIdOf(activated);
              if (bundleId.isEmpty())
                  bundleId = bundleIdOf(m_workspace.frontmostApplication());
              m_cachedFrontmostBundleId = bundleId;
          });
}

// ---- Bindings and their index

void KeyProfile::setProfileMappings(ProfileMappings mappings)
{
    m_mappings = std::move(mappings);
    m_writer.forgetAll();
    rebuildIndex();
    Q_EMIT profileMappingsChanged();
}

void KeyProfile::storeCurrent(KeyMappings mappings)
{
    // An emptied profile stays as an empty entry.
    const QString &id = m_currentProfile.id();
    const auto stored = m_mappings.insert_or_assign(id, std::move(mappings)).first;
    m_writer.forget(id);
    // Only this profile's entries moved; an edit never re-indexes the others.
    m_effective.insert_or_assign(id, effectiveKeys(stored->second));
    refreshLookups();
    Q_EMIT profileMappingsChanged();
}

KeyProfile::EffectiveKeys KeyProfile::effectiveKeys(const KeyMappings &keys)
{
    EffectiveKeys effective {};
    for (const auto &[key, config] : keys) {
        if (config.isEffectivelyCustom(key))
            effective[static_cast<std::size_t>(key)] = &config;
    }
    return effective;
}

void KeyProfile::rebuildIndex()
{
    m_effective.clear();
    for (const auto &[profileId, keys] : m_mappings)
        m_effective.emplace(profileId, effectiveKeys(keys));
    refreshLookups();
}

void KeyProfile::refreshLookups()
{
    m_globalKeys = effectiveKeysOf(AppProfile::global().id());
    m_currentKeys = effectiveKeysOf(m_currentProfile.id());
    rebuildRoutes();
}

void KeyProfile::rebuildRoutes()
{
    m_routes.clear();
    for (const AppProfile &profile : std::as_const(m_availableProfiles)) {
        if (profile.bundleIdentifier())
            m_routes.push_back(Route { *profile.bundleIdentifier(), effectiveKeysOf(profile.id()) });
    }
}

const KeyProfile::EffectiveKeys *KeyProfile::effectiveKeysOf(const QString &profileId) const
{
    const auto it = m_effective.find(profileId);
    return it == m_effective.end() ? nullptr : &it->second;
}

// ---- The mappings file

void KeyProfile::load()
{
    // Only this store writes these files, so a temporary file of its own beside them is left over from an
    // interrupted save.
    m_folder.removeInterruptedWrites(mappingsFileName());
    m_folder.removeInterruptedWrites(m_backupName);
    const std::optional<RegularFile::Read> main = loadFromFile(mappingsFileName());
    if (!main) {
        // A backup that cannot be read is said, and written once it can be.
        m_file.lookAtCopies();
        return;
    }
    // A file that cannot be read at all (a typo in a hand edit) is kept as it was before the backup or an empty set
    // takes its place; until that copy is made nothing is saved over it. One that is no regular file or cannot be
    // read is left alone: the edits made meanwhile apply over its bindings once it can be read.
    const Unread mainUnread = keepUnread(mappingsFileName(), *main);
    const auto refusedMain = [this, &main](const QString &bindings) {
        tellProblem(m_file.unreadableNotice(main->refusal,
            bindings + u", and the edits made meanwhile apply over the file's bindings once it can be read"_s));
    };
    std::optional<RegularFile::Read> backup;
    if (m_folder.exists(m_backupName)) {
        m_console.print(
            u"[Tobrin] Restoring profile mappings from safety backup: "_s + m_folder.filePath(m_backupName));
        backup = loadFromFile(m_backupName);
        if (!backup) {
            if (main->isRefused()) {
                // Only what was edited beyond the backup's bindings applies over the file's.
                m_file.setStartingPoint(m_folder.lastKnown(m_backupName).value_or(QByteArray()));
                refusedMain(u"the backup is used"_s);
            } else if (!mainUnread.fate.isEmpty()) {
                reportProblem(u"The profile mappings could not be read; the backup is used and "_s + mainUnread.fate);
            }
            save();
            return;
        }
    }
    const Unread backupUnread = backup ? keepUnread(m_backupName, *backup) : Unread {};
    if (main->isRefused()) {
        refusedMain(backupUnread.fate.isEmpty() ? u"no mappings are loaded"_s
                                                : u"no mappings are loaded (%1)"_s.arg(backupUnread.fate));
    } else if (backup && backup->isRefused()) {
        // The backup is all there is of the bindings: they are read from it once it can be.
        if (!mainUnread.fate.isEmpty())
            reportProblem(u"The profile mappings could not be read; "_s + mainUnread.fate);
    } else if (backupUnread.fate.isEmpty()) {
        if (!mainUnread.fate.isEmpty())
            reportProblem(u"The profile mappings could not be read; no mappings are loaded and "_s + mainUnread.fate);
    } else if (mainUnread.fate.isEmpty()) {
        reportProblem(
            u"The backup of the profile mappings could not be read; no mappings are loaded and "_s + backupUnread.fate);
    } else {
        const QString fates = !mainUnread.keptAs.isEmpty() && !backupUnread.keptAs.isEmpty()
            ? u"the damaged files are kept as %1 and %2"_s.arg(mainUnread.keptAs, backupUnread.keptAs)
            : mainUnread.fate + u"; "_s + backupUnread.fate;
        reportProblem(
            u"Neither the profile mappings nor their backup could be read; the bindings start empty; "_s + fates);
    }
    m_file.lookAtCopies();
}

namespace {

// The edits made since `base` applied over the file's bindings: a key whose entry differs from the base's (set,
// changed or removed) takes ours, every other key keeps the file's.
ProfileMappings combined(const ProfileMappings &theirs, const ProfileMappings &ours, const ProfileMappings &base)
{
    ProfileMappings result = theirs;
    const KeyMappings none;
    const auto keysOf = [&none](const ProfileMappings &mappings, const QString &id) -> const KeyMappings & {
        const auto it = mappings.find(id);
        return it == mappings.end() ? none : it->second;
    };
    QSet<QString> ids;
    for (const auto &[id, keys] : ours)
        ids.insert(id);
    for (const auto &[id, keys] : base)
        ids.insert(id);
    for (const QString &id : std::as_const(ids)) {
        const KeyMappings &mine = keysOf(ours, id);
        const KeyMappings &known = keysOf(base, id);
        KeyMappings &merged = result[id];
        for (const FKey key : allCases<FKey>()) {
            const auto ourEntry = mine.find(key);
            const auto knownEntry = known.find(key);
            const bool ourHas = ourEntry != mine.end();
            const bool knownHas = knownEntry != known.end();
            if (ourHas == knownHas && (!ourHas || ourEntry->second == knownEntry->second))
                continue;
            if (ourHas)
                merged.insert_or_assign(key, ourEntry->second);
            else
                merged.erase(key);
        }
        // A profile of ours stays, emptied or not, as the store keeps it; one only the base had goes once empty.
        if (!ours.contains(id) && !theirs.contains(id) && merged.empty())
            result.erase(id);
    }
    return result;
}

} // namespace

void KeyProfile::rejoin(const std::optional<QByteArray> &now, const QByteArray &base)
{
    // Gone meanwhile: the bindings in memory are all there are.
    if (!now)
        return save();
    bool partly = false;
    QStringList notes;
    std::optional<ProfileMappings> theirs = readProfileMappings(*now, &partly, &notes);
    for (const QString &note : std::as_const(notes))
        reportProblem(note);
    if (!theirs || partly) {
        // What could not be read cannot be combined: the file as it is now is kept beside it.
        keepReadFile(mappingsFileName(), *now);
    }
    const ProfileMappings known
        = base.isEmpty() ? ProfileMappings {} : readProfileMappings(base).value_or(ProfileMappings {});
    setProfileMappings(combined(theirs.value_or(ProfileMappings {}), m_mappings, known));
    save();
}

std::optional<RegularFile::Read> KeyProfile::loadFromFile(const QString &name)
{
    // The backup is waited for only while it is the one source of the bindings.
    const bool main = name == mappingsFileName();
    RegularFile::Read read = main || !m_file.waitsToBeRead() ? m_file.read(kMaxFileBytes, main ? QString() : name)
                                                             : m_folder.read(name, kMaxFileBytes);
    if (read.isRefused()) {
        m_console.print(
            u"[Tobrin] Error reading profile mappings from "_s + QFileInfo(name).fileName() + u": "_s + read.refusal);
    }
    if (!read.isRead())
        return read;
    bool partly = false;
    QStringList notes;
    std::optional<ProfileMappings> mappings = readProfileMappings(read.bytes, &partly, &notes);
    if (!mappings)
        return read;
    for (const QString &note : std::as_const(notes))
        reportProblem(note);
    // The main file's own copy, when it was not read, goes first; a backup read only in part adds nothing to it.
    if (partly && !m_file.keepsEarlierContent())
        keepReadFile(name, read.bytes);
    setProfileMappings(std::move(*mappings));
    // The file's parts are made from its text on the writer's thread, should it be saved: loading serialises
    // nothing.
    m_writer.startFrom(read.bytes);
    return std::nullopt;
}

KeyProfile::Unread KeyProfile::keepUnread(const QString &name, const RegularFile::Read &read)
{
    if (read.isRefused())
        return { u"%1 is left as it is (%2)"_s.arg(m_folder.filePath(name), read.refusal) };
    if (!read.isRead())
        return {};
    const QString what = name == m_backupName ? u"the backup as it was"_s : u"the file as it was"_s;
    // Another file waits to be kept before the saves: this one is kept now or not at all.
    if (m_file.keepsEarlierContent()) {
        const DataFolder::DatedCopy copy = m_folder.writeDatedCopy(name, read.bytes);
        if (!copy.written)
            return { u"%1 could not be kept (%2)"_s.arg(what, copy.written.error) };
        const QString keptAs = m_folder.filePath(copy.name);
        return { u"%1 is kept as %2"_s.arg(what, keptAs), keptAs };
    }
    // Kept at once, and said by the load; a copy that cannot be written now is written before the next save, and
    // said then.
    struct Keeping {
        bool atLoad = true;
        QString keptAs;
    };
    const auto keeping = std::make_shared<Keeping>();
    m_file.keepBeforeReplacing(
        read.bytes,
        [this, keeping, what](const QString &keptName, const WriteResult &kept) {
            if (!kept) {
                reportProblem(
                    u"Failed to save profile mappings: the file as it was could not be kept: "_s + kept.error);
            } else if (keeping->atLoad) {
                keeping->keptAs = m_folder.filePath(keptName);
            } else {
                reportProblem(u"The profile mappings could not be read; %1 is kept as %2"_s.arg(
                    what, m_folder.filePath(keptName)));
            }
        },
        name);
    (void)m_file.keepEarlierContent();
    keeping->atLoad = false;
    if (keeping->keptAs.isEmpty())
        return { u"%1 is kept before anything replaces it"_s.arg(what) };
    return { u"%1 is kept as %2"_s.arg(what, keeping->keptAs), keeping->keptAs };
}

void KeyProfile::save()
{
    m_writer.update(m_mappings);
    // Only the edited profile is serialised here, as the views save on every keystroke; the file's text is put
    // together on the writer's thread.
    m_file.save(m_writer.content());
}

// The save after a read that left entries behind would lose them from both files; the file as it was is kept
// once, beside them, under the date of the save. Until that copy is made nothing is saved.
void KeyProfile::keepReadFile(const QString &name, const QByteArray &bytes)
{
    m_file.keepBeforeReplacing(
        bytes,
        [this](const QString &keptName, const WriteResult &kept) {
            if (!kept) {
                reportProblem(
                    u"Failed to save profile mappings: the file as it was could not be kept: "_s + kept.error);
            } else {
                reportProblem(u"Some profile mappings could not be read as stored; the file as it was is kept as "_s
                    + m_folder.filePath(keptName));
            }
        },
        name);
}

void KeyProfile::reportProblem(const QString &message)
{
    m_console.print(u"[Tobrin] "_s + message);
    tellProblem(message);
}

void KeyProfile::tellProblem(const NoticeText &message)
{
    m_reportedProblems.append(message);
    Q_EMIT problemReported(message);
}

} // namespace tobrin
