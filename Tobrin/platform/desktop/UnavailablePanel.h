#pragma once

#include "Tobrin/platform/ConsoleSink.h"
#include "Tobrin/platform/FloatingPanelService.h"

#include <QString>

namespace tobrin::desktop {

// A floating panel this build does not have: showing it says so once and never claims the panel is up.
class UnavailablePanel : public FloatingPanelService {
public:
    UnavailablePanel(ConsoleSink &console, QString name)
        : m_console(console)
        , m_name(std::move(name))
    {
    }

    bool isVisible() const override { return false; }
    void show() override
    {
        if (!m_told)
            m_console.print(QStringLiteral("[Tobrin] The %1 panel is not available in this build").arg(m_name));
        m_told = true;
    }
    void hide() override { }

private:
    ConsoleSink &m_console;
    QString m_name;
    bool m_told = false;
};

} // namespace tobrin::desktop
