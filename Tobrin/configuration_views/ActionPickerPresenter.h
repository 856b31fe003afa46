#pragma once

#include "Tobrin/configuration_views/ActionList.h"
#include "Tobrin/model/ActionUsageTracker.h"
#include "Tobrin/model/ConfiguredAction.h"
#include "Tobrin/model/FKey.h"
#include "Tobrin/model/KeyProfile.h"
#include "Tobrin/platform/Scheduler.h"
#include "Tobrin/view_kit/Badge.h"
#include "Tobrin/view_kit/FontWeight.h"
#include "Tobrin/view_kit/Srgb.h"

#include <QList>
#include <QObject>
#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace tobrin {

class ActionExecuting;
class ApplicationFolders;
class InstalledApplicationChooser;
class KeyGrabPlanner;
class NativeKeyReader;
class OpenApplicationCardPresenter;
class OptionCardPresenter;
class ShortcutPlaying;
class ShortcutRecorder;
class ShortcutStore;

// What some option cards need beyond the picker's own services; a card whose source is missing is listed as a
// plain row, and a recorder without a reader reads Qt's key codes.
struct PickerSources {
    // Where the open-application card finds the installed applications.
    const ApplicationFolders *applicationFolders = nullptr;
    // How the shortcut recorder reads the keys it captures.
    const NativeKeyReader *keyReader = nullptr;
    // The key grabs the shortcut recorder holds aside while it records; without them nothing is held.
    KeyGrabPlanner *keyGrabs = nullptr;
};

// What the action picker shows for one key and what its controls do. It keeps only the panel's own state (the
// search text, which sections are collapsed, the test message); everything about the key is read from the profile
// store when asked, and every change of the key goes through edit(): read the key's whole record, change it, hand
// it back to the store. Another key can be shown with the same state; a new presenter starts afresh.
class ActionPickerPresenter : public QObject {
    Q_OBJECT
public:
    static constexpr double kWidth = 330.0;
    static constexpr double kTestMessageSeconds = 2.0;
    static constexpr QStringView title = u"Actions";
    static constexpr QStringView testMessage = u"✓ Triggered!";
    static constexpr QStringView searchPlaceholder = u"Search actions...";

    struct Header {
        QString title;
        // Shown while the key's portion is switched off; its symbol is "pause.fill".
        std::optional<Badge> pausedBadge;
        QString pausedHelp;
        Badge keyChip;
    };

    struct Banner {
        bool customized;
        // A filled, glowing dot for a customized key, else a ring.
        bool dotFilled;
        Srgb dot;
        QString firstLine;
        FontWeight firstWeight;
        Srgb firstColour;
        QString secondLine;
        Srgb secondColour;
        Srgb background;
        Srgb bottomLine;
    };

    struct SearchBar {
        QString text;
        bool isSearching;
        // The clear button shows for any text, blanks included.
        bool clearVisible;
        Srgb magnifier;
        Srgb outline;
    };

    struct FilterChip {
        ActionUsageFilter filter;
        QString label;
        bool chosen;
        Srgb text;
        Srgb fill;
    };

    // One action in a list: a row, or the option card of an action that takes options.
    struct Entry {
        KeyAction action;
        OptionCard card;
        QString title;
        // Empty unless searching.
        QString subtitle;
        QString symbol;
        std::optional<Badge> badge;
        bool selected;
        // Selected entries carry the test button (the keyboard-shortcut card tests through its recorder).
        bool showsTestButton;
    };

    struct Section {
        PickerSection section;
        QString title;
        bool expanded;
        QString chevron;
        int spacing;
        // The entries, also while collapsed (then not shown).
        QList<Entry> entries;
        // Only the frequently-used section has chips.
        QList<FilterChip> chips;
    };

    struct SearchResults {
        QString title;
        Badge countChip;
        QList<Entry> entries;
        // Shown when nothing matches.
        QString emptyTitle;
        QString emptyMessage;
        QString clearTitle;
    };

    struct TestButton {
        QString symbol;
        QString text;
    };

    struct ResetButton {
        QString symbol;
        QString text;
        bool enabled;
        Srgb colour;
    };

    ActionPickerPresenter(KeyProfile &profile, ActionUsageTracker &usage, ActionExecuting &executor,
        ShortcutPlaying &shortcutPlayer, Scheduler &scheduler, FKey key, PickerSources sources = {},
        QObject *parent = nullptr);
    ~ActionPickerPresenter() override;

    FKey key() const { return m_key; }
    // Shows another key, keeping the search text, the collapsed sections and the test message.
    void setKey(FKey key);

    // What the store says about the key now.
    ConfiguredAction configuration() const;
    bool isCustomized() const;
    bool isActive() const;

    Header header() const;
    Banner banner() const;
    SearchBar searchBar() const;
    bool isSearching() const;
    // The five sections in display order.
    QList<Section> sections() const;
    Section section(PickerSection section) const;
    SearchResults searchResults() const;
    TestButton testButton() const;
    ResetButton resetButton() const;
    Entry entry(KeyAction action) const;

    const QString &searchText() const { return m_searchText; }
    // Every change of the text scrolls the list back to its top.
    void setSearchText(const QString &text);
    void clearSearch() { setSearchText(QString()); }
    bool isExpanded(PickerSection section) const;
    void toggleSection(PickerSection section);
    void chooseFilter(ActionUsageFilter filter);

    // The edit path: reads the key's whole record, lets the change alter the copy and stores it; the store keeps
    // an effective customization (counting one use unless told not to) and drops anything else.
    void edit(const std::function<void(ConfiguredAction &)> &change, KeyProfile::Use use = KeyProfile::Use::counted);
    // Pressing an action's row or card header: only the action changes.
    void selectAction(KeyAction action);
    // Runs the key's configuration as it is now (counting one use) and shows the test message for two seconds
    // from this press; a second press does not extend it.
    void test();
    const std::optional<QString> &currentTestMessage() const { return m_testMessage; }
    // Removes the key's entry from the profile open in the editor; only while the key is customized.
    void reset();
    void close();

    // The picker's chooser of installed applications, shared by every copy of the open-application card and
    // following the key shown; none without applications folders.
    InstalledApplicationChooser *applications() const { return m_applications.get(); }
    // The open-application card's presenter over the chooser; only while there is one.
    std::unique_ptr<OpenApplicationCardPresenter> makeOpenApplicationCard();
    // An option card's presenter, which reads and edits the key's record through this picker.
    OptionCardPresenter makeOptionCard(OptionCard card);
    // A recorder over the store whose test plays the shortcuts, aimed away from the program; no use is counted.
    std::unique_ptr<ShortcutRecorder> makeShortcutRecorder(std::unique_ptr<ShortcutStore> store);
    const NativeKeyReader *keyReader() const { return m_sources.keyReader; }
    KeyGrabPlanner *keyGrabs() const { return m_sources.keyGrabs; }

Q_SIGNALS:
    // Anything the panel shows may have changed.
    void changed();
    // The search text changed: the list goes back to its top.
    void scrollToTopRequested();
    void closeRequested();

private:
    QList<Entry> entriesFor(const QList<KeyAction> &actions) const;

    KeyProfile &m_profile;
    ActionUsageTracker &m_usage;
    ActionExecuting &m_executor;
    ShortcutPlaying &m_shortcutPlayer;
    Scheduler &m_scheduler;
    PickerSources m_sources;
    std::unique_ptr<InstalledApplicationChooser> m_applications;
    FKey m_key;
    QString m_searchText;
    std::array<bool, 5> m_expanded { true, true, true, true, true };
    std::optional<QString> m_testMessage;
    std::vector<Scheduler::TimerId> m_timers;
};

} // namespace tobrin
