#include "Tobrin/main_window/StatusSectionPresenter.h"

#include "Tobrin/engine/InterceptionState.h"
#include "Tobrin/engine/StatusLine.h"
#include "Tobrin/model/KeyProfile.h"
#include "Tobrin/view_kit/Palette.h"

using namespace Qt::Literals::StringLiterals;

namespace tobrin {

namespace {

using palette::mintTeal;
using palette::systemOrange;
using palette::white;

// The other-key item is shown against this fixed total, although twelve keys count towards it.
constexpr int kOtherKeysShownTotal = 5;

StatusSectionPresenter::RowItem groupItem(StatusSectionPresenter::Item item, QString id, int count, bool paused,
    const QString &label, int total, const QString &tooltip)
{
    // A zero count is grey whatever the switch says; the suffix follows the switch alone.
    const bool none = count < 1;
    const Srgb dot = none ? white.withOpacity(0.25) : paused ? systemOrange : mintTeal;
    const Srgb text = none ? white.withOpacity(0.55)
        : paused           ? systemOrange.withOpacity(0.9)
                           : mintTeal.withOpacity(0.9);
    return StatusSectionPresenter::RowItem { .item = item,
        .id = std::move(id),
        .dotSize = 4.5,
        .dotColour = dot,
        .text = label % QString::number(count) % u'/' % QString::number(total) % (paused ? u" (Paused)"_s : QString()),
        .font = { 11.0, FontWeight::medium },
        .textColour = text,
        .tooltip = tooltip };
}

} // namespace

StatusSectionPresenter::StatusSectionPresenter(
    KeyProfile &profile, const InterceptionState &interception, StatusLine &statusLine, QObject *parent)
    : QObject(parent)
    , m_profile(profile)
    , m_interception(interception)
    , m_statusLine(statusLine)
{
    for (auto signal : { &KeyProfile::currentProfileChanged, &KeyProfile::profileMappingsChanged,
             &KeyProfile::functionKeysEnabledChanged, &KeyProfile::otherKeysEnabledChanged })
        connect(&m_profile, signal, this, &StatusSectionPresenter::changed);
    connect(&m_interception, &InterceptionState::isRunningChanged, this, &StatusSectionPresenter::changed);
    connect(&m_statusLine, &StatusLine::textChanged, this, &StatusSectionPresenter::changed);
}

std::optional<StatusSectionPresenter::Capsule> StatusSectionPresenter::capsule() const
{
    if (m_statusLine.text().isNull())
        return std::nullopt;
    return Capsule { u"bolt.fill"_s, m_statusLine.text() };
}

QList<StatusSectionPresenter::RowItem> StatusSectionPresenter::row() const
{
    // Every stored entry counts here, effective or not.
    const auto mappings = static_cast<int>(m_profile.currentMappings().size());
    const int functionKeys = m_profile.customizedFunctionKeysCount();
    const int otherKeys = m_profile.customizedOtherKeysCount();
    const bool running = m_interception.isRunning();
    return {
        RowItem { .item = Item::mappings,
            .id = u"mappings"_s,
            .dotSize = 5.0,
            .dotColour = mappings == 0 ? white.withOpacity(0.3) : mintTeal,
            .text = QString::number(mappings) % u" customized for "_s % m_profile.currentProfile().name(),
            .font = { 11.0, FontWeight::semibold },
            .textColour = white.withOpacity(0.75),
            .tooltip = {} },
        groupItem(Item::functionKeys, u"functionKeys"_s, functionKeys, !m_profile.isFunctionKeysEnabled(),
            u"F1–F12: "_s, 12,
            u"Function keys (F1–F12) customization status: "_s % QString::number(functionKeys)
                % u" customized of 12 available."_s),
        groupItem(Item::otherKeys, u"otherKeys"_s, otherKeys, !m_profile.isOtherKeysEnabled(), u"Other: "_s,
            kOtherKeysShownTotal,
            u"Other customizable keys (Caps Lock, Globe/Fn, Right Option, Right Command): "_s
                % QString::number(otherKeys) % u" customized of 5 available."_s),
        RowItem { .item = Item::engine,
            .id = u"engine"_s,
            .dotSize = 5.0,
            .dotColour = running ? mintTeal : systemOrange,
            .text = running ? u"Physical Interception Active"_s : u"Waiting for Authorization"_s,
            .font = { 11.0, FontWeight::medium },
            .textColour = white.withOpacity(0.6),
            .tooltip = {} },
    };
}

} // namespace tobrin
