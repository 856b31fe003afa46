/*
 * Turns a key's stored configuration and the chooser's state into what the card draws, and turns
 * taps into profile writes and chooser calls. Reads go through config(), which asks the profile
 * about the chooser's current key, so showing another key needs no update here. Writes copy the
 * whole record, alter it and hand it back with setConfig(). Changes in the chooser or the profile
 * come back as changed(), which tells views to read again and also starts the application scan
 * when the card is selected on screen.
 */
#include "Tobrin/configuration_views/OpenApplicationCardPresenter.h"

#include "Tobrin/model/KeyProfile.h"
#include "Tobrin/view_kit/Palette.h"

using namespace Qt::Literals::StringLiterals;

namespace tobrin {

namespace {

bool present(const auto &text) { return text && !text->isEmpty(); }

} // namespace

OpenApplicationCardPresenter::OpenApplicationCardPresenter(
    KeyProfile &profile, InstalledApplicationChooser &chooser, QObject *parent)
    : QObject(parent)
    , m_profile(profile)
    , m_chooser(chooser)
{
    // Signals are chained to changed() directly. Both objects are held by reference and must
    // outlive this presenter.
    connect(&m_chooser, &InstalledApplicationChooser::changed, this, &OpenApplicationCardPresenter::changed);
    connect(&m_profile, &KeyProfile::profileMappingsChanged, this, &OpenApplicationCardPresenter::changed);
    connect(&m_profile, &KeyProfile::currentProfileChanged, this, &OpenApplicationCardPresenter::changed);
    // Each change may have made the card selected, so the scan condition is checked again. The
    // scan's own delivery emits changed() too, but loadSystemApps() then returns at its flag, so
    // this cannot loop.
    connect(this, &OpenApplicationCardPresenter::changed, this, &OpenApplicationCardPresenter::loadWhenShownSelected);
}

ConfiguredAction OpenApplicationCardPresenter::config() const { return m_profile.actionConfig(m_chooser.key()); }

bool OpenApplicationCardPresenter::isSelected() const { return config().action == KeyAction::openApplication; }

bool OpenApplicationCardPresenter::hasApplication() const
{
    const ConfiguredAction c = config();
    return present(c.customAppName) || present(c.customAppBundleId) || present(c.customAppPath);
}

std::optional<Badge> OpenApplicationCardPresenter::nameBadge() const
{
    const ConfiguredAction c = config();
    if (!present(c.customAppName))
        return std::nullopt;
    return Badge { .text = *c.customAppName,
        .foreground = palette::mintTeal,
        .background = palette::mintTeal.withOpacity(0.18),
        .font = { 9.0, FontWeight::bold },
        .horizontalPadding = 6.0,
        .verticalPadding = 2.0,
        .cornerRadius = 4.0 };
}

bool OpenApplicationCardPresenter::showsChosenApplication() const { return present(config().customAppName); }

OpenApplicationCardPresenter::ChosenApplication OpenApplicationCardPresenter::chosenApplication() const
{
    const ConfiguredAction c = config();
    QString detail;
    if (present(c.customAppBundleId))
        detail = *c.customAppBundleId;
    else if (present(c.customAppPath))
        detail = *c.customAppPath;
    // The icon is resolved anew on each call, which can read entry files, so keep this out of
    // tight loops.
    return { .name = c.customAppName.value_or(QString()), .detail = detail, .icon = m_chooser.resolvedAppIcon(c) };
}

OpenApplicationCardPresenter::ChangeButton OpenApplicationCardPresenter::changeButton() const
{
    if (m_chooser.isAppPickerPresented())
        return { .symbol = u"chevron.up"_s, .title = u"Done"_s };
    return { .symbol = u"arrow.triangle.2.circlepath"_s, .title = u"Change"_s };
}

bool OpenApplicationCardPresenter::showsList() const
{
    // With nothing stored the list stays visible whatever the flag says, so "Done" hides it only
    // once an application is stored.
    return isSelected() && (m_chooser.isAppPickerPresented() || !hasApplication());
}

OpenApplicationCardPresenter::RowLook OpenApplicationCardPresenter::rowLook(bool chosen)
{
    return { .fill = chosen ? palette::mintTeal.withOpacity(0.12) : palette::white.withOpacity(0.03),
        .nameFont = { 12.0, chosen ? FontWeight::bold : FontWeight::medium },
        .nameColour = chosen ? palette::mintTeal : palette::white };
}

QList<ApplicationListRow> OpenApplicationCardPresenter::rows() const
{
    const ConfiguredAction c = config();
    const QList<InstalledApplication> apps = m_chooser.filteredInstalledApps();
    QList<ApplicationListRow> rows;
    rows.reserve(apps.size());
    // Either match is enough: chooseRow() stores both id and path, while chooseApplicationFile()
    // clears the path and leaves only the id to compare.
    for (const InstalledApplication &app : apps) {
        // A stored empty id counts: it marks every listed application without one.
        const bool chosen = (c.customAppBundleId && app.bundleId == *c.customAppBundleId)
            || (c.customAppPath && app.path == *c.customAppPath);
        rows.append(ApplicationListRow {
            .app = app, .detail = app.bundleId.isEmpty() ? app.path : app.bundleId, .chosen = chosen });
    }
    return rows;
}

QString OpenApplicationCardPresenter::sentence() const
{
    const ConfiguredAction c = config();
    const QString name = present(c.customAppName) ? *c.customAppName : u"your application"_s;
    return u"Press "_s + rawValue(m_chooser.key()) + u" on your keyboard to instantly launch or switch to "_s + name
        + u'.';
}

void OpenApplicationCardPresenter::tapHeader()
{
    // Read before the write, so the decision rests on what the key held when tapped.
    const bool hadApplication = hasApplication();
    ConfiguredAction c = config();
    c.action = KeyAction::openApplication;
    m_profile.setConfig(c, m_chooser.key());
    // With an application stored, the list's open state is left as it was.
    if (!hadApplication)
        m_chooser.setAppPickerPresented(true);
    m_chooser.loadSystemApps();
}

void OpenApplicationCardPresenter::chooseRow(const InstalledApplication &app)
{
    // Name, id and path are replaced together, so no old path stays beside a new id. An
    // application without an id stores an empty string, and chosenApplication() then shows its
    // path.
    ConfiguredAction c = config();
    c.action = KeyAction::openApplication;
    c.customAppName = app.name;
    c.customAppBundleId = app.bundleId;
    c.customAppPath = app.path;
    // Stored before the list closes, because closing emits changed() at once and its readers must
    // find the new application.
    m_profile.setConfig(c, m_chooser.key());
    m_chooser.setAppPickerPresented(false);
}

void OpenApplicationCardPresenter::toggleList()
{
    m_chooser.setAppPickerPresented(!m_chooser.isAppPickerPresented());
    m_chooser.loadSystemApps();
}

void OpenApplicationCardPresenter::setOnScreen(bool onScreen)
{
    m_onScreen = onScreen;
    // Setting the flag emits no signal, so the check is made directly. Leaving the screen does not
    // stop a running scan.
    loadWhenShownSelected();
}

void OpenApplicationCardPresenter::loadWhenShownSelected()
{
    // The chooser scans once; later calls cost a flag test.
    if (m_onScreen && isSelected())
        m_chooser.loadSystemApps();
}

} // namespace tobrin
