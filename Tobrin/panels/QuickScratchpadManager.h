#pragma once

#include "Tobrin/panels/FloatingPanel.h"

#include <QString>

#include <functional>
#include <memory>

namespace tobrin {

class Pasteboard;
class QuickScratchpadPresenter;
class ScratchpadStore;

// The scratchpad panel: hosts the scratchpad's view, 520 by 380 points, always at the same place, centred
// horizontally on the main screen's visible frame and 50 points above its middle. It also reads and writes the
// stored text.
class QuickScratchpadManager : public FloatingPanel {
    Q_OBJECT

public:
    static constexpr double kWidth = 520.0;
    static constexpr double kHeight = 380.0;
    static constexpr double kRaise = 50.0;
    static constexpr Fades kFades { .in = 0.16, .out = 0.12 };

    using WindowFactory = std::function<std::unique_ptr<PanelWindow>(QuickScratchpadPresenter &)>;

    QuickScratchpadManager(Services services, ScratchpadStore &store, Pasteboard &pasteboard,
        WindowFactory windowFactory, QObject *parent = nullptr);
    ~QuickScratchpadManager() override;

    // The stored text, "" when none is stored.
    QString storedContent() const;
    void setStoredContent(const QString &text);
    // Stores "" without touching what an open scratchpad shows.
    void clear();

    // The view, once the first show built it.
    QuickScratchpadPresenter *view() { return m_view.get(); }

    // The panel's frame for the visible frame.
    static QRectF frameFor(const QRectF &visibleFrame);

protected:
    std::unique_ptr<PanelWindow> createWindow() override;
    std::optional<QRectF> placement(const PanelWindow &window) const override;
    void didBuild() override;

private:
    ScratchpadStore &m_store;
    Pasteboard &m_pasteboard;
    WindowFactory m_windowFactory;
    std::unique_ptr<QuickScratchpadPresenter> m_view;
};

} // namespace tobrin
