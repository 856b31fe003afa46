#pragma once

#include "Tobrin/platform/EventPoster.h"
#include "Tobrin/platform/x11/X11Keyboard.h"

#include <QList>

namespace tobrin::x11 {

// Synthesises input with XTest. A key event carries exactly its flags: modifier keys the user holds are let go
// for the stroke and pressed again when the program's last key is up; the modifiers the flags ask for are pressed
// around it. Events carrying the own-event marker are noted so that the program's roads recognise them.
class X11EventPoster : public EventPoster {
public:
    X11EventPoster(X11Connection &connection, X11Keyboard &keyboard);
    ~X11EventPoster() override;

    bool canCreateKeyboardEvents() const override;
    bool postKeyboardEvent(const SyntheticKeyEvent &event) override;
    bool postSystemDefinedEvent(const SystemDefinedKeyEvent &event) override;
    bool canCreateMouseEvents() const override;
    bool postMouseEvent(const SyntheticMouseEvent &event) override;

    // Lets go of every key the program holds and gives back the user's modifiers.
    void releaseAll();

private:
    void fake(unsigned keycode, bool down, bool noteAsOwn = true);
    void setModifiers(std::uint64_t flags, unsigned exceptKeycode);

    X11Connection &m_connection;
    X11Keyboard &m_keyboard;
    QList<unsigned> m_downKeys;
    QList<unsigned> m_ourModifiers;
    QList<unsigned> m_userModifiers;
};

} // namespace tobrin::x11
