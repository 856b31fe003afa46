#pragma once

#include "Tobrin/platform/EventPoster.h"
#include "Tobrin/platform/x11/X11InputSources.h"
#include "Tobrin/platform/x11/X11Keyboard.h"

#include <QList>
#include <QSet>

namespace tobrin::x11 {

// Synthesises input with XTest. A key press carries exactly its flags: modifier keys the user holds are let go for
// the press and pressed again right after it, if the user still holds them then; the modifiers the flags ask for
// are pressed around the stroke, unless the user holds them already. Every key event is noted so that the program's
// roads recognise it as the program's own, and the program's own grab of a key steps aside for it.
class X11EventPoster : public EventPoster {
public:
    X11EventPoster(X11Connection &connection, X11Keyboard &keyboard, X11InputSources &inputSources);
    ~X11EventPoster() override;

    bool canCreateKeyboardEvents() const override;
    bool postKeyboardEvent(const SyntheticKeyEvent &event) override;
    bool postSystemDefinedEvent(const SystemDefinedKeyEvent &event) override;
    bool canCreateMouseEvents() const override;
    bool postMouseEvent(const SyntheticMouseEvent &event) override;

    // Lets go of every key the program holds and gives back the user's modifiers.
    void releaseAll();

private:
    // The same, sent with the next flush.
    void queueReleaseAll();
    void fake(unsigned keycode, bool down, bool noteAsOwn = true);
    // The keys that press the flags' modifiers, the excepted one left out.
    QList<unsigned> modifierKeycodes(std::uint64_t flags, unsigned exceptKeycode) const;
    void setModifiers(std::uint64_t flags, unsigned exceptKeycode);
    // Presses again the user's keys among these that the user still holds through XTest.
    void pressAgain(const QList<unsigned> &keycodes);
    void onRawKey(unsigned keycode, bool down, int sourceDevice);
    void findTestKeyboards();
    // The keys the XTest keyboards hold now.
    QSet<unsigned> keysHeldOnTestKeyboards() const;
    // Lets the raw road stop once nothing of the program's is down and nothing is being given back.
    void endHoldWhenDone();

    X11Connection &m_connection;
    X11Keyboard &m_keyboard;
    // Lifts the grab of a key the program types itself.
    X11InputSources &m_inputSources;
    QList<unsigned> m_downKeys;
    QList<unsigned> m_ourModifiers;
    // Modifiers the user held when the stroke began that stand in for the stroke's own, until its last key is up.
    QList<unsigned> m_borrowed;
    int m_listener = 0;
    // The XTest keyboards: a key held through one of them is let go by a synthesised release, unlike a key held
    // on a real keyboard.
    QList<int> m_testKeyboards;
    // The same keyboards opened for reading their keys (Xlib's XDevice, whose type has no name to declare).
    QList<void *> m_testDevices;
    // Keys the user holds through XTest: read when a stroke begins, then followed on the raw road (the program's own
    // events left out) until the stroke is done.
    QSet<unsigned> m_userHeld;
    // Keys pressed again for the user whose press the server has not reported back yet.
    QList<unsigned> m_restoring;
};

} // namespace tobrin::x11
