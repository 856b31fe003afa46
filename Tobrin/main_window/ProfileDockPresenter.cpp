/*
 * Turns the profile store into pills and sends clicks back to it. pills() builds the list afresh
 * each time, and changed() follows the store's own signals, so the view must fetch the pills again
 * after it. choose() touches only the store; the highlight moves once pills() reads the new
 * current profile.
 */
#include "Tobrin/main_window/ProfileDockPresenter.h"

#include "Tobrin/main_window/MainContentPresenter.h"
#include "Tobrin/model/KeyProfile.h"
#include "Tobrin/view_kit/Palette.h"

namespace tobrin {

ProfileDockPresenter::ProfileDockPresenter(KeyProfile &profile, MainContentPresenter &content, QObject *parent)
    : QObject(parent)
    , m_profile(profile)
    , m_content(content)
{
    for (auto signal : { &KeyProfile::currentProfileChanged, &KeyProfile::availableProfilesChanged })
        connect(&m_profile, signal, this, &ProfileDockPresenter::changed);
}

QList<ProfileDockPresenter::Pill> ProfileDockPresenter::pills() const
{
    QList<Pill> out;
    const QString &current = m_profile.currentProfile().id();
    for (const AppProfile &p : m_profile.availableProfiles()) {
        // Profiles are the same profile when their ids are.
        const bool active = p.id() == current;
        out.append(Pill { .profileId = p.id(),
            .symbol = p.iconName(),
            .symbolWeight = active ? FontWeight::bold : FontWeight::medium,
            .symbolColour = active ? palette::mintTeal : palette::white.withOpacity(0.55),
            .showsName = active,
            .name = p.name(),
            .active = active,
            .horizontalPadding = active ? 10.0 : 8.0,
            .tooltip = p.name() });
    }
    return out;
}

void ProfileDockPresenter::choose(const QString &profileId)
{
    for (const AppProfile &p : m_profile.availableProfiles()) {
        if (p.id() == profileId) {
            m_profile.setCurrentProfile(p);
            // Leaves at once, so the list is not walked further after the store has been changed;
            // the first profile with the id is taken.
            return;
        }
    }
}

void ProfileDockPresenter::add() { m_content.setShowAddAppSheet(true); }

} // namespace tobrin
