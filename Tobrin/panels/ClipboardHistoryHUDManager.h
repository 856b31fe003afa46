#pragma once

#include "Tobrin/panels/FloatingPanel.h"
#include "Tobrin/platform/Workspace.h"

#include <functional>
#include <memory>
#include <optional>

namespace tobrin {

class ClipboardHistoryManager;
class ClipboardHistoryPresenter;
struct ClipboardItem;
class ProcessInfo;

// The clipboard history panel: remembers the application in front when it opens (never the program itself) as the
// paste target, brings the history into being on its first show, and hosts the history's view, 460 by 480 points,
// centred on the pointer and kept 20 points inside the main screen's visible frame.
class ClipboardHistoryHUDManager : public FloatingPanel {
    Q_OBJECT

public:
    static constexpr double kWidth = 460.0;
    static constexpr double kHeight = 480.0;
    static constexpr double kMargin = 20.0;
    static constexpr Fades kFades { .in = 0.16, .out = 0.12 };

    // The history, made by its first call.
    using History = std::function<ClipboardHistoryManager &()>;
    // The window hosting the view.
    using WindowFactory = std::function<std::unique_ptr<PanelWindow>(ClipboardHistoryPresenter &)>;

    ClipboardHistoryHUDManager(Services services, Workspace &workspace, const ProcessInfo &processInfo, History history,
        WindowFactory windowFactory, QObject *parent = nullptr);
    ~ClipboardHistoryHUDManager() override;

    // The application a chosen entry is pasted into.
    const std::optional<RunningApplication> &previousFrontmostApp() const { return m_previousFrontmostApp; }
    // The view, once the first show built it.
    ClipboardHistoryPresenter *view() { return m_view.get(); }

    // The view's paste: hides the panel, then pastes the entry into the remembered application.
    void pasteItem(const ClipboardItem &item);

    // The panel's frame for the pointer and the visible frame.
    static QRectF frameFor(QPointF pointer, const QRectF &visibleFrame);

protected:
    std::unique_ptr<PanelWindow> createWindow() override;
    void willShow() override;
    std::optional<QRectF> placement(const PanelWindow &window) const override;

private:
    Workspace &m_workspace;
    const ProcessInfo &m_processInfo;
    History m_history;
    WindowFactory m_windowFactory;
    std::optional<RunningApplication> m_previousFrontmostApp;
    std::unique_ptr<ClipboardHistoryPresenter> m_view;
};

} // namespace tobrin
