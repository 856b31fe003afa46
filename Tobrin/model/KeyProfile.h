#pragma once

#include "Tobrin/model/AppProfile.h"
#include "Tobrin/model/ConfiguredAction.h"
#include "Tobrin/model/FKey.h"
#include "Tobrin/model/ProfileMappingsFile.h"
#include "Tobrin/model/ProfileMappingsWriter.h"
#include "Tobrin/platform/KeptFile.h"
#include "Tobrin/platform/RegularFile.h"
#include "Tobrin/platform/Workspace.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <vector>

namespace tobrin {

class ActionUsageTracker;
class ApplicationFolders;
class ConsoleSink;
class DataFolder;
class SettingsStore;

// The one store of key bindings: per profile and key the configured action, the profile open in the editor, the
// profiles the editor offers and the three interception switches. It answers which configuration a key runs at a
// press, following the frontmost application. Bindings are saved to the mappings file and its backup copy at every
// edit; the switches to the settings at every change; the profiles are never stored.
class KeyProfile : public QObject {
    Q_OBJECT
    Q_PROPERTY(
        tobrin::AppProfile currentProfile READ currentProfile WRITE setCurrentProfile NOTIFY currentProfileChanged)
    Q_PROPERTY(QList<tobrin::AppProfile> availableProfiles READ availableProfiles NOTIFY availableProfilesChanged)
    Q_PROPERTY(tobrin::ProfileMappings profileMappings READ profileMappings NOTIFY profileMappingsChanged)
    Q_PROPERTY(bool isInterceptionEnabled READ isInterceptionEnabled WRITE setInterceptionEnabled NOTIFY
            interceptionEnabledChanged)
    Q_PROPERTY(bool isFunctionKeysEnabled READ isFunctionKeysEnabled WRITE setFunctionKeysEnabled NOTIFY
            functionKeysEnabledChanged)
    Q_PROPERTY(bool isOtherKeysEnabled READ isOtherKeysEnabled WRITE setOtherKeysEnabled NOTIFY otherKeysEnabledChanged)

public:
    static constexpr QStringView defaultMappingsFileName = u"profiles_mappings.json";
    // The most a mappings file (or its backup) may hold: every key of many profiles with long snippets stays far
    // below it, and a file of tens of MB still loads.
    static constexpr qint64 kMaxFileBytes = qint64(256) * 1024 * 1024;

    // Reads the switches, loads the bindings from `mappingsFileName` in the folder (or its backup copy, named by
    // replacing the last extension with "backup.json") and starts following the frontmost application.
    KeyProfile(SettingsStore &settings, DataFolder &folder, ConsoleSink &console, Workspace &workspace,
        ActionUsageTracker &usage, const QString &mappingsFileName = defaultMappingsFileName.toString(),
        QObject *parent = nullptr);
    ~KeyProfile() override;

    // "profiles_mappings.json" -> "profiles_mappings.backup.json".
    static QString backupFileName(const QString &mappingsFileName);
    const QString &mappingsFileName() const { return m_file.name(); }

    // Profiles. Selecting one saves nothing and changes no binding.
    const AppProfile &currentProfile() const { return m_currentProfile; }
    void setCurrentProfile(const AppProfile &profile);
    const QList<AppProfile> &availableProfiles() const { return m_availableProfiles; }
    // Appends a profile for the application and selects it; when a profile already covers that bundle identifier
    // (a preset included) that one is selected instead, and a profile whose id is taken is not added.
    void addAppProfile(const QString &name, const QString &bundleId, const QString &iconName);

    // Offers again, after the profiles offered now, the profile of every application whose bindings are stored
    // and that none of them covers, in identifier order, as adding the application made it: named from its
    // desktop entry in the folders (by its identifier where none is found), with the added profiles' symbol.
    // Selects nothing; the program calls it once, at start.
    void offerStoredProfiles(const ApplicationFolders &folders);

    const ProfileMappings &profileMappings() const { return m_mappings; }

    // The editor's reading and writing of the current profile's bindings.
    KeyMappings currentMappings() const;
    void setCurrentMappings(KeyMappings mappings);
    // The stored entry as it is, or the key's default action with default options.
    ConfiguredAction actionConfig(FKey key) const;
    KeyAction actionInEditor(FKey key) const;
    // Whether storing an entry counts one use of its action: choosing an action does; typing in its options
    // does not, so the usage lists keep still while the user types.
    enum class Use : bool { counted, notCounted };
    // Stores an effective customization (counting one use of its action unless told not to) or removes the key's
    // entry; saves.
    void setConfig(const ConfiguredAction &config, FKey key, Use use = Use::counted);
    void setAction(KeyAction action, FKey key);
    void resetToDefault(FKey key);
    void resetCurrentProfileToDefaults();
    void resetAllProfilesToDefaults();

    // Queries, computed at each call.
    bool isCustomized(FKey key) const;
    bool isInterceptionActive(FKey key) const;
    bool isEffectivelyActive(FKey key) const;
    int customizedFunctionKeysCount() const;
    int customizedOtherKeysCount() const;
    int totalCustomizedKeysCount() const;

    // Switches: each write is stored in the settings.
    bool isInterceptionEnabled() const { return m_interceptionEnabled; }
    bool isFunctionKeysEnabled() const { return m_functionKeysEnabled; }
    bool isOtherKeysEnabled() const { return m_otherKeysEnabled; }
    void setInterceptionEnabled(bool on);
    void setFunctionKeysEnabled(bool on);
    void setOtherKeysEnabled(bool on);

    // The configuration the key runs now: the frontmost application's profile, then the all-applications
    // profile, then the profile open in the editor; none while the key's switches are off or nothing effective is
    // bound. Changes nothing and allocates nothing; called for every key event.
    std::optional<ConfiguredAction> runtimeCustomConfig(FKey key) const;
    ConfiguredAction runtimeEffectiveConfig(FKey key) const;
    std::optional<KeyAction> runtimeCustomAction(FKey key) const;

    // The bundle identifier last reported active; empty when none was.
    const QString &cachedFrontmostBundleId() const { return m_cachedFrontmostBundleId; }

    // The problems with the mappings files that the user must hear of (a file not read whole and where it is kept,
    // a failed save or backup, and the save that ends the failures), in order, since the store was made; each was
    // also reported through problemReported. The start reads them, as they are met before anyone can listen.
    QStringList reportedProblems() const { return { m_reportedProblems.cbegin(), m_reportedProblems.cend() }; }
    // The same, with the lines the log keeps.
    const QList<NoticeText> &reportedNotices() const { return m_reportedProblems; }
    // Whether the newest bindings are known not to be in the mappings file yet: a failed save is tried again
    // until it succeeds.
    bool isSaveFailing() const { return m_file.failing(); }

Q_SIGNALS:
    // A problem with the mappings files (see reportedProblems), without the "[Tobrin] " of a console line.
    void problemReported(const tobrin::NoticeText &message);
    void saveFailingChanged();
    void currentProfileChanged();
    void availableProfilesChanged();
    void profileMappingsChanged();
    void interceptionEnabledChanged();
    void functionKeysEnabledChanged();
    void otherKeysEnabledChanged();

private:
    // The effective entries of one profile, by key; built whenever the bindings change so that a key press needs
    // no map lookup and no effectiveness test.
    using EffectiveKeys = std::array<const ConfiguredAction *, kFKeyCount>;
    struct Route {
        QString bundleId;
        const EffectiveKeys *keys; // null when the profile has no bindings
    };

    // The profile already offered for the application (its id or bundle identifier); none when there is none.
    const AppProfile *offeredProfileFor(const QString &bundleId) const;
    void setProfileMappings(ProfileMappings mappings);
    void storeCurrent(KeyMappings mappings);
    // The profile's effective entries by key.
    static EffectiveKeys effectiveKeys(const KeyMappings &keys);
    void rebuildIndex();
    // Points the global, current and per-application lookups at the index again.
    void refreshLookups();
    void rebuildRoutes();
    const EffectiveKeys *effectiveKeysOf(const QString &profileId) const;
    const ConfiguredAction *findRuntimeConfig(FKey key) const;
    int countCustomized(bool functionRow) const;

    void load();
    // Loads the bindings from the file; none when it gave them, else what reading it gave (a file that was read
    // holds nothing usable).
    std::optional<RegularFile::Read> loadFromFile(const QString &name);
    // What becomes of a file that gave no bindings: in words ("the file as it was is kept as …"), empty for a
    // missing one; and the path of its copy when it was damaged and is kept beside it now.
    struct Unread {
        QString fate;
        QString keptAs {};
    };
    Unread keepUnread(const QString &name, const RegularFile::Read &read);
    void save();
    // Keeps the file of that name, read only in part, as it was before anything replaces it.
    void keepReadFile(const QString &name, const QByteArray &bytes);
    // Prints the line and reports it as a problem.
    void reportProblem(const QString &message);
    // Reports it as a problem, without a console line.
    void tellProblem(const NoticeText &message);
    // Applies the edits made since `base` over the bindings the file holds now that it can be read again.
    void rejoin(const std::optional<QByteArray> &now, const QByteArray &base);
    void setupWorkspaceObserver();
    static QString bundleIdOf(const std::optional<RunningApplication> &application);

    SettingsStore &m_settings;
    DataFolder &m_folder;
    ConsoleSink &m_console;
    Workspace &m_workspace;
    ActionUsageTracker &m_usage;
    QString m_backupName;
    QList<NoticeText> m_reportedProblems;
    // The mappings file, with the backup copy as its copy.
    KeptFile m_file;

    AppProfile m_currentProfile;
    QList<AppProfile> m_availableProfiles;
    ProfileMappings m_mappings;
    ProfileMappingsWriter m_writer;
    bool m_interceptionEnabled = true;
    bool m_functionKeysEnabled = true;
    bool m_otherKeysEnabled = true;
    QString m_cachedFrontmostBundleId;
    std::optional<Workspace::ObserverId> m_activationObserver;

    std::map<QString, EffectiveKeys> m_effective;
    std::vector<Route> m_routes; // profiles with a bundle identifier, in list order
    const EffectiveKeys *m_globalKeys = nullptr;
    const EffectiveKeys *m_currentKeys = nullptr;
};

} // namespace tobrin
