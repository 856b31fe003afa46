#pragma once

#include <QPoint>
#include <QSize>
#include <QString>
#include <QWidget>

#include <optional>

namespace tobrin::desktop {

// The studio window: a top-level window that the main window's content fills. Closing it is turned into hiding
// it by the window's delegate.
class StudioWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr QStringView sceneId = u"main-studio-window";
    static constexpr QStringView title = u"Tobrin — MacBook Air Keyboard Studio";
    static constexpr QSize defaultSize { 1260, 800 };

    // Takes the content as its child; without one the window shows only its background.
    explicit StudioWindow(QWidget *content = nullptr, QWidget *parent = nullptr);

    QWidget *content() const { return m_content; }
    // While hidden, gives back the platform window and the image it was drawn in; the widgets, their state and
    // the window's geometry stay, and the next show makes the platform window again.
    void releasePlatformWindow();

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Fits the window into its screen's work area once the window manager has framed it: at the default size
    // where that fits, else the largest that does, and put back inside the screen when it is shown again; a
    // window shown again goes back where it was left, wherever the window manager would have put it.
    void place();

    QWidget *m_content;
    // Where the content stood when the window was last hidden after the window manager had framed it.
    std::optional<QPoint> m_leftAt;
    bool m_placing = false;
    bool m_framed = false;
    bool m_sized = false;
    bool m_sizedInFrame = false;
};

} // namespace tobrin::desktop
