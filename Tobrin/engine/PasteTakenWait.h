#pragma once

#include "Tobrin/platform/Pasteboard.h"
#include "Tobrin/platform/Scheduler.h"

#include <functional>

namespace tobrin {

// Waits, from a paste chord on, until the target has taken the pasted text from the selection it pastes, so that
// nothing put back on the selection meanwhile replaces the text before a slow target asks for it. Where the
// pasteboard tells when its text is taken, the wait ends a grace after the first taking that followed the chord, or
// at a generous bound when none comes (a window that does not paste); where it cannot tell, a fixed delay after the
// chord stands in. Main thread only.
class PasteTakenWait {
public:
    // After the first taking: a target may ask again, in another format.
    static constexpr double kGrace = 0.6;
    // A target that never asks is waited for this long after the chord; a loaded machine was seen to take many
    // seconds from the chord to the target's request.
    static constexpr double kBound = 30.0;
    // Where the pasteboard cannot tell: the text counts as taken this long after the chord.
    static constexpr double kUntoldDelay = 0.6;

    PasteTakenWait(Pasteboard &pasteboard, Scheduler &scheduler);
    // Ends a wait under way without calling its `then`.
    ~PasteTakenWait();
    PasteTakenWait(const PasteTakenWait &) = delete;
    PasteTakenWait &operator=(const PasteTakenWait &) = delete;

    // Waits anew, from now, for the text on the selection to be taken, then calls `then`; a wait under way is
    // dropped without calling its own.
    void start(PasteboardSelection selection, std::function<void()> then);
    // Whether a wait is under way.
    bool waiting() const { return m_timer != 0; }
    // Ends the wait under way without calling its `then`; false when none was.
    bool cancel();

private:
    void taken(PasteboardSelection selection);
    void end();

    Pasteboard &m_pasteboard;
    Scheduler &m_scheduler;
    Pasteboard::ObserverId m_observer = 0;
    PasteboardSelection m_selection = PasteboardSelection::clipboard;
    // Running while a wait is under way: the bound, the grace or the stand-in delay.
    Scheduler::TimerId m_timer = 0;
    // The text was taken since the wait began: the grace runs.
    bool m_taken = false;
    std::function<void()> m_then;
};

} // namespace tobrin
