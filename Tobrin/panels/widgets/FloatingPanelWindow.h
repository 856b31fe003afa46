#pragma once

#include "Tobrin/panels/PanelWindow.h"

#include <QPainterPath>
#include <QPointer>
#include <QWidget>

#include <memory>

class QPropertyAnimation;
class QWindow;

namespace tobrin {

// A floating panel on the desktop: a frameless, translucent tool window that stays above other windows and shows
// only the view it hosts. Frames are converted between the program's bottom-left points and the desktop's own
// coordinates here and nowhere else.
class FloatingPanelWindow : public QWidget, public PanelWindow {
    Q_OBJECT
public:
    // Marks a window the window manager should show on every workspace; set on the native window too, where the
    // desktop backend reads it.
    static constexpr const char *kAllWorkspacesProperty = "tobrinAllWorkspaces";

    // Takes the content, sized as the window; `allWorkspaces` asks to be shown on every workspace. The window takes
    // the shape the content draws, so that a desktop without a compositor shows no dark corners around it.
    FloatingPanelWindow(QWidget *content, bool allWorkspaces, const QPainterPath &shape, QWidget *parent = nullptr);
    ~FloatingPanelWindow() override;

    // A window hosting a new Content widget made for the presenter, in the shape it draws.
    template <class Content, class Presenter>
    static std::unique_ptr<FloatingPanelWindow> hosting(Presenter &presenter, bool allWorkspaces)
    {
        auto *content = new Content(presenter);
        return std::make_unique<FloatingPanelWindow>(content, allWorkspaces, content->shape());
    }

    QWidget &content() { return *m_content; }

    QRectF frame() const override;
    void setFrame(const QRectF &frame) override;
    void setAlpha(double alpha) override;
    void animateAlpha(double alpha, double seconds) override;
    void makeKeyAndOrderFront() override;
    void orderFront() override;
    void orderOut() override;
    bool isOnScreen() const override { return isVisible(); }

private:
    QWidget *m_content;
    QPointer<QPropertyAnimation> m_fade;
    // Never shown; the window is transient for it (see the constructor).
    std::unique_ptr<QWindow> m_anchor;
};

} // namespace tobrin
