#pragma once

#include "Tobrin/engine/OwnWindows.h"

namespace tobrin::scenario {

class ScenarioContext;

// The program's own windows on the simulated shell: the studio window once the application layer is made, the
// key window, and minimising that is traced (kind "window").
class ScenarioOwnWindows : public OwnWindows {
public:
    explicit ScenarioOwnWindows(ScenarioContext &context)
        : m_context(context)
    {
    }

    std::optional<ApplicationShell::WindowId> studioWindow() const override;
    std::optional<ApplicationShell::WindowId> keyWindow() const override;
    void miniaturize(ApplicationShell::WindowId id) override;

private:
    ScenarioContext &m_context;
};

} // namespace tobrin::scenario
