/*
 * Keeps a handler and the exists, enabled and refused flags for each input road, and plays the
 * system's part in delivering events. The program creates, enables, disables and removes roads;
 * inject() then runs a road's handler and returns its verdict. Methods that change a road end in
 * recordRoadsIfChanged(), which compares all roads with the last recorded state.
 */
#include "Tobrin/platform/sim/SimInputSources.h"

namespace tobrin::sim {

namespace {

bool isTap(InputRoad road) { return road == InputRoad::sessionTap || road == InputRoad::hidTap; }

bool isTapOffNotice(InputEventType type)
{
    return type == InputEventType::tapDisabledByTimeout || type == InputEventType::tapDisabledByUserInput;
}

} // namespace

// roadStates() reads m_roads, so m_roads must stay declared before m_recordedRoads. Starting from
// the all-absent state keeps the first trace line for the first real change.
SimInputSources::SimInputSources(SimTrace &trace, const Accessibility &accessibility)
    : m_trace(trace)
    , m_accessibility(accessibility)
    , m_recordedRoads(roadStates())
{
}

bool SimInputSources::create(InputRoad road, Handler handler)
{
    Road &r = m_roads[index(road)];
    // Only taps can fail here, and a failed call leaves a road that already exists, and its
    // handler, untouched.
    if (isTap(road) && (r.refused || !m_accessibility.isTrusted()))
        return false;
    // Creating an existing road only swaps its handler: a disabled road stays disabled until
    // enable().
    if (!r.exists) {
        r.exists = true;
        r.enabled = true;
    }
    r.handler = std::move(handler);
    recordRoadsIfChanged();
    // The HID monitor stays even when its devices cannot be opened.
    return !r.refused;
}

void SimInputSources::enable(InputRoad road)
{
    Road &r = m_roads[index(road)];
    if (r.exists)
        r.enabled = true;
    recordRoadsIfChanged();
}

void SimInputSources::disable(InputRoad road)
{
    m_roads[index(road)].enabled = false;
    recordRoadsIfChanged();
}

void SimInputSources::remove(InputRoad road)
{
    // The refused flag is carried over because it is the test's setting and must outlast a remove
    // and create by the program.
    m_roads[index(road)] = Road { {}, false, false, m_roads[index(road)].refused };
    recordRoadsIfChanged();
}

QJsonObject SimInputSources::roadStates() const
{
    QJsonObject states;
    for (int i = 0; i < kInputRoadCount; ++i) {
        const InputRoad road = static_cast<InputRoad>(i);
        const Road &r = m_roads[index(road)];
        states.insert(rawValue(road).toString(),
            !r.exists       ? QStringLiteral("absent")
                : r.enabled ? QStringLiteral("enabled")
                            : QStringLiteral("disabled"));
    }
    return states;
}

void SimInputSources::recordRoadsIfChanged()
{
    QJsonObject states = roadStates();
    // Calls that change nothing, such as enabling an enabled road, add no trace line.
    if (states == m_recordedRoads)
        return;
    m_recordedRoads = states;
    m_trace.record(QStringLiteral("roads"), std::move(states));
}

bool SimInputSources::exists(InputRoad road) const { return m_roads[index(road)].exists; }

bool SimInputSources::isEnabled(InputRoad road) const
{
    const Road &r = m_roads[index(road)];
    return r.exists && r.enabled;
}

std::optional<InputVerdict> SimInputSources::inject(InputRoad road, const InputEvent &event)
{
    Road &r = m_roads[index(road)];
    if (!r.exists || !r.handler)
        return std::nullopt;
    // This branch skips the enabled check, so a notice reaches the handler even when the tap is
    // already off.
    if (isTap(road) && isTapOffNotice(event.type)) {
        r.enabled = false;
        recordRoadsIfChanged();
    } else if (!r.enabled)
        return std::nullopt;

    // A copy, so the handler may remove or replace its own road.
    const Handler handler = r.handler;
    // The road may be changed by this call, so r is not used after it. Whatever the handler traces
    // comes before the decision line.
    const InputVerdict verdict = handler(event);
    // The handler has run by now; only its answer is dropped, and no decision is recorded.
    if (!roadDecides(road))
        return InputVerdict::pass;

    QJsonObject fields { { QStringLiteral("road"), rawValue(road).toString() } };
    const QStringView typeName = inputEventTypeName(event.type);
    // A type without a name is traced as its number.
    fields.insert(QStringLiteral("type"),
        typeName.isEmpty() ? QJsonValue(static_cast<qint64>(event.type)) : QJsonValue(typeName.toString()));
    if (event.type == InputEventType::keyDown || event.type == InputEventType::keyUp
        || event.type == InputEventType::flagsChanged)
        fields.insert(QStringLiteral("keyCode"), event.keyCode);
    fields.insert(QStringLiteral("verdict"),
        verdict == InputVerdict::swallow ? QStringLiteral("swallow") : QStringLiteral("pass"));
    m_trace.record(QStringLiteral("decision"), fields);
    return verdict;
}

} // namespace tobrin::sim
