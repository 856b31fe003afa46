#pragma once

#include <QPointer>
#include <QSize>
#include <QString>
#include <QWidget>

namespace tobrin {
class BackgroundSettingsSheet;
} // namespace tobrin

namespace tobrin::desktop {

// The studio window: a top-level window whose content is the main window's. Until that content exists it shows
// a placeholder with a button that opens the background settings sheet. Closing it is turned into hiding it by the
// window's delegate.
class StudioWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr QStringView sceneId = u"main-studio-window";
    static constexpr QStringView title = u"Tobrin — MacBook Air Keyboard Studio";
    static constexpr QSize defaultSize { 1260, 800 };

    explicit StudioWindow(QWidget *parent = nullptr);

    // Shows the background settings sheet over the window, built anew, on the shared store and managers; while
    // one is open, that one.
    BackgroundSettingsSheet *openBackgroundSettings();

private:
    QPointer<BackgroundSettingsSheet> m_settingsSheet;
};

} // namespace tobrin::desktop
