/*
 * Feeds seeded random input events through a simulated key path and checks two rules after each
 * one: a press seen on several roads or repeated too soon runs its action once, and a press that
 * was passed also has its release passed. The generator draws the events, edgeOf reduces an event
 * to the press or release it stands for, and maps in the test remember earlier runs and verdicts
 * to compare with. The seed is fixed, so a failure repeats, but adding or reordering a single draw
 * changes everything that follows it.
 */
#include "KeyPathWorld.h"
#include "Tobrin/model/AppProfile.h"

#include <gtest/gtest.h>

#include <map>
#include <random>

using namespace keypath;

namespace {

// Each of these has its own case in actionFor, which keyOfAction relies on to get from a run back
// to its key. Two keys that fell to the default there would share an action, and the runs of one
// would be booked on the other.
constexpr FKey kKeys[] = { FKey::f5, FKey::f6, FKey::f12, FKey::capsLock, FKey::rightCommand, FKey::rightOption };
constexpr std::uint16_t kCodes[] = { 96, 97, 111, 57, 54, 61, 63, 0, 40, 178 };
// Type 0 is volume up, which belongs to F12, and 5 maps to no key, so media events meet both
// results of the key lookup.
constexpr int kMediaTypes[] = { 0, 1, 5, 22 };
constexpr std::uint64_t kFlagBits[]
    = { ModifierFlag::command, ModifierFlag::option, ModifierFlag::secondaryFn, ModifierFlag::control };
struct HidUsage {
    std::uint32_t page;
    std::uint32_t usage;
};
constexpr HidUsage kHidUsages[] = { { 7, 0x3E }, { 7, 0x3F }, { 12, 0xE9 }, { 7, 0xE7 }, { 7, 0x39 }, { 7, 0x04 } };

FKey keyOfAction(KeyAction action)
{
    for (FKey key : kKeys) {
        if (actionFor(key) == action)
            return key;
    }
    // ADD_FAILURE records the failure without leaving the function, so some key must still be
    // returned; F1 is not in kKeys and cannot pass for a bound key.
    ADD_FAILURE() << "unexpected action";
    return FKey::f1;
}

class Generator {
public:
    explicit Generator(std::uint32_t seed)
        : m_random(seed)
    {
    }
    // The distribution includes both ends, hence n - 1: below(3) gives 0, 1 or 2. n must be at
    // least 1.
    int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_random); }
    bool chance(double p) { return std::bernoulli_distribution(p)(m_random); }
    template <class T, std::size_t N> const T &pick(const T (&items)[N]) { return items[below(static_cast<int>(N))]; }

    InputEvent event(InputRoad road)
    {
        InputEvent e;
        // Events of this road are described by page, usage and value alone, so they leave before a
        // type, flags or the marker is drawn.
        if (road == InputRoad::hidMonitor) {
            const HidUsage u = pick(kHidUsages);
            e.usagePage = u.page;
            e.usage = u.usage;
            e.value = below(3);
            return e;
        }
        // Out of ten: 0 to 2 is a key-down, 3 to 5 a key-up, 6 a modifier change, 7 and 8 a system
        // event, and 9 something that is no key at all.
        const int kind = below(10);
        if (kind < 7) {
            e.type = kind < 3 ? InputEventType::keyDown
                : kind < 6    ? InputEventType::keyUp
                              : InputEventType::flagsChanged;
            e.keyCode = pick(kCodes);
            e.autorepeat = e.type == InputEventType::keyDown && chance(0.2) ? 1 : 0;
        } else if (kind < 9) {
            e.type = InputEventType::systemDefined;
            e.subtype = chance(0.9) ? kMediaKeySubtype : 7;
            e.data1 = InputEvent::mediaData1(pick(kMediaTypes), chance(0.5), chance(0.2));
        } else {
            e.type = chance(0.5) ? InputEventType::tapDisabledByTimeout : static_cast<InputEventType>(1);
        }
        // The bits are drawn without regard to the key code, so a modifier change may report its
        // key as held twice in a row, or as released without a press.
        for (std::uint64_t bit : kFlagBits) {
            if (chance(0.3))
                e.flags |= bit;
        }
        if (chance(0.05))
            e.userData = kOwnEventMarker;
        return e;
    }

    // A quarter of the pauses are zero, a quarter stay below 20 ms and half reach up to 0.5 s, so
    // that presses land inside the duplicate windows as well as beyond them.
    double pause()
    {
        switch (below(4)) {
        case 0:
            return 0.0;
        case 1:
            return std::uniform_real_distribution<double>(0.0, 0.02)(m_random);
        default:
            return std::uniform_real_distribution<double>(0.0, 0.5)(m_random);
        }
    }

private:
    std::mt19937 m_random;
};

// The start or end of a press as the deciding roads see it, for the key-up rule; none for other events.
struct Edge {
    FKey key;
    bool media;
    bool isPress;
};

std::optional<Edge> edgeOf(const InputEvent &e)
{
    if (e.userData == kOwnEventMarker)
        return std::nullopt; // the program's own strokes come in pairs of their own
    switch (e.type) {
    case InputEventType::keyDown:
    case InputEventType::keyUp: {
        const auto key = fkeyFromKeyCode(e.keyCode);
        // A repeat belongs to a press that is already open; taken as a new press it would
        // overwrite the verdict the release is judged by. Key-ups count whatever their repeat
        // field says.
        if (!key || (e.type == InputEventType::keyDown && e.autorepeat != 0))
            return std::nullopt;
        return Edge { *key, false, e.type == InputEventType::keyDown };
    }
    case InputEventType::flagsChanged: {
        const auto key = fkeyFromKeyCode(e.keyCode);
        // A modifier change does not say whether the key went down or up; the key's own flag
        // tells. Right Option with the option bit set is a press, without it a release. Keys with
        // no flag here, such as Caps Lock, give no edge.
        const std::uint64_t held = !key  ? 0
            : *key == FKey::rightOption  ? ModifierFlag::option
            : *key == FKey::rightCommand ? ModifierFlag::command
            : *key == FKey::fnGlobe      ? ModifierFlag::secondaryFn
                                         : 0;
        if (held == 0)
            return std::nullopt;
        return Edge { *key, false, (e.flags & held) != 0 };
    }
    case InputEventType::systemDefined: {
        if (!e.isMediaKey() || (e.mediaKeyIsDown() && e.mediaKeyRepeats()))
            return std::nullopt;
        const auto key = fkeyFromSystemKeyType(e.mediaKeyType());
        if (!key)
            return std::nullopt;
        return Edge { *key, true, e.mediaKeyIsDown() };
    }
    default:
        return std::nullopt;
    }
}

} // namespace

// Random event sequences over all roads, with bindings, switches and the studio changing as they go.
TEST(KeyPathProperty, NoDoubleRunsAndNoStuckKeys)
{
    Generator gen(20240611);
    // 10 worlds of 300 sequences with 12 events each make 36,000 events.
    constexpr int kWorlds = 10;
    constexpr int kSequencesPerWorld = 300;
    constexpr int kEventsPerSequence = 12;
    int passedReleasesChecked = 0;

    for (int world = 0; world < kWorlds; ++world) {
        KeyPathWorld w;
        // Bindings for all applications and for Safari; switches and the frontmost application then decide which
        // of them act (saving a binding writes files, so bindings themselves change rarely).
        w.profile.setCurrentProfile(AppProfile::safari());
        for (FKey key : kKeys) {
            if (gen.chance(0.5))
                w.bind(key);
        }
        // Binding saves into the profile that is current, so each set of bindings needs its own
        // switch first.
        w.profile.setCurrentProfile(AppProfile::global());
        for (FKey key : kKeys) {
            if (gen.chance(0.4))
                w.bind(key);
        }
        double t = 1.0;
        // Per deciding road and key: the verdict of the press not yet released (key events and media apart).
        std::map<std::tuple<InputRoad, FKey, bool>, InputVerdict> openPresses;
        std::map<FKey, double> lastRun;
        std::map<FKey, bool> releasedSinceRun;

        for (int sequence = 0; sequence < kSequencesPerWorld; ++sequence) {
            // Longer than both duplicate windows, so a new sequence starts clear of them; presses
            // left open stay open, as the maps live as long as the world.
            t += 2.0;
            for (int step = 0; step < kEventsPerSequence; ++step) {
                SCOPED_TRACE(testing::Message() << "world " << world << ", sequence " << sequence << ", step " << step);
                t += gen.pause();
                w.at(t);
                // About five changes per world: 3,600 steps times 0.0015.
                if (gen.chance(0.0015)) {
                    const FKey key = gen.pick(kKeys);
                    gen.chance(0.5) ? w.bind(key) : w.unbind(key);
                }
                if (gen.chance(0.05)) {
                    w.sys.workspace.setFrontmostApplication(RunningApplication {
                        gen.chance(0.5) ? QStringLiteral("com.apple.Safari") : QStringLiteral("com.apple.Terminal") });
                }
                if (gen.chance(0.02))
                    w.profile.setInterceptionEnabled(!w.profile.isInterceptionEnabled());
                if (gen.chance(0.03))
                    w.profile.setFunctionKeysEnabled(!w.profile.isFunctionKeysEnabled());
                if (gen.chance(0.03))
                    w.profile.setOtherKeysEnabled(!w.profile.isOtherKeysEnabled());
                if (gen.chance(0.03))
                    w.setStudioShown(gen.chance(0.5));
                if (gen.chance(0.02))
                    w.sys.studioWindow.setGlobalSummonShortcutEnabled(gen.chance(0.5));

                const auto road = static_cast<InputRoad>(gen.below(kInputRoadCount));
                const InputEvent event = gen.event(road);
                const qsizetype runsBefore = w.executor.runs.size();
                const std::optional<InputVerdict> verdict = w.send(road, event);
                ASSERT_TRUE(verdict.has_value());
                w.sys.scheduler.runDue();

                // No press runs twice within the de-duplication window.
                ASSERT_LE(w.executor.runs.size(), runsBefore + 1);
                if (w.executor.runs.size() > runsBefore) {
                    const FKey key = keyOfAction(w.executor.runs.last().config.action);
                    if (lastRun.contains(key)) {
                        const double since = t - lastRun[key];
                        // The tolerance absorbs rounding, since t is a sum of many doubles.
                        EXPECT_GE(since, EventTapManager::kMinimumPressInterval - 1e-9);
                        if (!releasedSinceRun[key]) {
                            EXPECT_GT(since, EventTapManager::kHeldDuplicateWindow);
                        }
                    }
                    lastRun[key] = t;
                    releasedSinceRun[key] = false;
                }
                // Read after the run has been booked: a key still down keeps false and stays under
                // the longer window for held keys.
                for (FKey key : kKeys) {
                    if (!w.manager.isPhysicallyPressed(key))
                        releasedSinceRun[key] = true;
                }

                // Every release that ends a passed press is passed.
                if (!roadDecides(road))
                    continue;
                if (const std::optional<Edge> edge = edgeOf(event)) {
                    // F12 by key code and F12 by volume up are separate presses, so the release of
                    // one must not close the other.
                    const auto slot = std::make_tuple(road, edge->key, edge->media);
                    if (edge->isPress) {
                        // A second press without a release between replaces the verdict; the
                        // release is judged by the latest.
                        openPresses[slot] = *verdict;
                    } else {
                        const auto open = openPresses.find(slot);
                        if (open != openPresses.end() && open->second == InputVerdict::pass) {
                            EXPECT_EQ(*verdict, InputVerdict::pass) << "a passed press lost its release";
                            ++passedReleasesChecked;
                        }
                        // Swallowed presses are closed too, or a later stray release would be
                        // matched with an old press.
                        if (open != openPresses.end())
                            openPresses.erase(open);
                    }
                }
            }
        }
    }
    // The sequences did exercise the rule.
    EXPECT_GT(passedReleasesChecked, 500);
}
