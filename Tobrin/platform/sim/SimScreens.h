#pragma once

#include "Tobrin/platform/Screens.h"

namespace tobrin::sim {

// The simulated displays: one 1440 x 900 screen with a 25-point menu bar until a test says otherwise. The main
// screen is the first unless a test picks another; with no displays there is none.
class SimScreens : public Screens {
public:
    std::optional<ScreenInfo> mainScreen() const override
    {
        if (m_mainIndex < 0 || m_mainIndex >= m_screens.size())
            return std::nullopt;
        return m_screens.at(m_mainIndex);
    }
    QList<ScreenInfo> screens() const override { return m_screens; }

    // The displays, primary first; the main screen becomes the first again.
    void setScreens(QList<ScreenInfo> screens)
    {
        m_screens = std::move(screens);
        m_mainIndex = 0;
    }
    // Which of the displays holds the focused window.
    void setMainScreenIndex(qsizetype index) { m_mainIndex = index; }

private:
    QList<ScreenInfo> m_screens { ScreenInfo { QRectF(0, 0, 1440, 900), QRectF(0, 0, 1440, 875) } };
    qsizetype m_mainIndex = 0;
};

} // namespace tobrin::sim
