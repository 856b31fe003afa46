#pragma once

#include "Tobrin/platform/Pointer.h"

namespace tobrin::sim {

// The simulated mouse pointer; tests move it. Reading it records nothing.
class SimPointer : public Pointer {
public:
    QPointF location() const override { return m_location; }
    void setLocation(QPointF location) { m_location = location; }

private:
    QPointF m_location;
};

} // namespace tobrin::sim
