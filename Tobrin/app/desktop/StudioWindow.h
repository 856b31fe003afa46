#pragma once

#include <QSize>
#include <QString>
#include <QWidget>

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

private:
    QWidget *m_content;
};

} // namespace tobrin::desktop
