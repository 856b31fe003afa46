/*
 * Builds the ring's entries once, from a constant table, and passes clicks on to two callbacks
 * given at construction. Each entry carries its own action and its offset from the centre, so the
 * drawing side needs no geometry of its own. Hiding the ring is left to the callbacks.
 */
#include "Tobrin/panels/ActionsRingPresenter.h"

#include "Tobrin/view_kit/Palette.h"

#include <cmath>
#include <numbers>

using namespace Qt::Literals::StringLiterals;

namespace tobrin {

namespace {

using palette::mintTeal;
using palette::white;

const ActionsRingPresenter::Style kStyle {
    .disc = { 0.08, 0.08, 0.10, 0.92 },
    .discStroke = mintTeal.withOpacity(0.35),
    .shadow = palette::black.withOpacity(0.6),
    .centreBackground = white.withOpacity(0.06),
    .centreSymbol = mintTeal,
    .centreTitle = white,
    .badge = white.withOpacity(0.12),
    .entrySymbol = mintTeal,
    .entryTitle = white,
    .centreSymbolFont = { 20, FontWeight::bold },
    .centreTitleFont = { 10, FontWeight::bold, true },
    .entrySymbolFont = { 16, FontWeight::semibold },
    .entryTitleFont = { 9, FontWeight::medium },
};

struct QuickAction {
    QStringView title;
    QStringView icon;
    KeyAction action;
};

// Table order is ring order, and the spacing follows from the number of rows: six rows stand 60
// degrees apart, and a seventh would shift all but the first.
constexpr QuickAction kQuickActions[] = {
    { u"Screen Capture", u"camera.viewfinder", KeyAction::screenCapture },
    { u"Calculator", u"function", KeyAction::calculator },
    { u"Copy", u"doc.on.doc", KeyAction::copy },
    { u"Paste", u"doc.on.clipboard", KeyAction::paste },
    { u"Mute", u"speaker.slash.fill", KeyAction::mute },
    { u"Lock Screen", u"lock.fill", KeyAction::lockScreen },
};

} // namespace

const ActionsRingPresenter::Style &ActionsRingPresenter::style() { return kStyle; }

QPointF ActionsRingPresenter::ringOffset(int index, int count)
{
    // The quarter turn taken off puts index 0 at the top, since y grows downwards. For index 1 of
    // 6 the angle is 60 - 90 = -30 degrees, giving about (86.6, -50), to the upper right. A count
    // of zero must not be passed.
    const double angle = 2.0 * std::numbers::pi / count * index - std::numbers::pi / 2.0;
    return { kRadius * std::cos(angle), kRadius * std::sin(angle) };
}

ActionsRingPresenter::ActionsRingPresenter(Select onSelect, Dismiss onDismiss, QObject *parent)
    : QObject(parent)
    , m_onSelect(std::move(onSelect))
    , m_onDismiss(std::move(onDismiss))
{
    const int count = static_cast<int>(std::size(kQuickActions));
    for (int i = 0; i < count; ++i) {
        const QuickAction &q = kQuickActions[i];
        m_entries.append({ .title = q.title.toString(),
            .icon = q.icon.toString(),
            .action = ConfiguredAction(q.action),
            .offset = ringOffset(i, count) });
    }
}

void ActionsRingPresenter::select(int index)
{
    if (index < 0 || index >= m_entries.size())
        return;
    // The callback gets a reference into m_entries, so a host that needs the action for longer has
    // to copy it.
    if (m_onSelect)
        m_onSelect(m_entries.at(index).action);
}

void ActionsRingPresenter::dismiss()
{
    if (m_onDismiss)
        m_onDismiss();
}

} // namespace tobrin
