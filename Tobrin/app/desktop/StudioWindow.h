#pragma once

#include "Tobrin/configuration_views/widgets/ActionPickerView.h"
#include "Tobrin/model/FKey.h"

#include <QPointer>
#include <QSize>
#include <QString>
#include <QWidget>

#include <optional>
#include <utility>
#include <vector>

class QHBoxLayout;

namespace tobrin {
class ActionExecuting;
class BackgroundSettingsSheet;
class ChipButton;
class Scheduler;
} // namespace tobrin

namespace tobrin::desktop {

// The studio window: a top-level window whose content is the main window's. Until that content exists it shows
// a placeholder with a button that opens the background settings sheet and, once the picker is offered, a row of
// the keys the studio offers: choosing one opens the action picker for it beside the placeholder, choosing it
// again closes the picker. Closing the window is turned into hiding it by the window's delegate.
class StudioWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr QStringView sceneId = u"main-studio-window";
    static constexpr QStringView title = u"Tobrin — MacBook Air Keyboard Studio";
    static constexpr QSize defaultSize { 1260, 800 };

    explicit StudioWindow(QWidget *parent = nullptr);

    // Shows the row of keys that open the action picker; the picker tests actions through the executor and times
    // its messages with the scheduler. Once only.
    void offerActionPicker(ActionExecuting &executor, Scheduler &scheduler);

    // Shows the background settings sheet over the window, built anew, on the shared store and managers; while
    // one is open, that one.
    BackgroundSettingsSheet *openBackgroundSettings();

    // The key whose picker is open; choosing the chosen key again (or the picker's close button) closes it.
    std::optional<FKey> selectedKey() const { return m_selectedKey; }
    void selectKey(std::optional<FKey> key);
    ActionPickerView *actionPicker() const { return m_picker; }

private:
    ActionExecuting *m_executor = nullptr;
    Scheduler *m_scheduler = nullptr;
    QPointer<BackgroundSettingsSheet> m_settingsSheet;
    QHBoxLayout *m_columns = nullptr;
    QHBoxLayout *m_keyRow = nullptr;
    std::vector<std::pair<FKey, ChipButton *>> m_keyButtons;
    std::optional<FKey> m_selectedKey;
    QPointer<ActionPickerView> m_picker;
};

} // namespace tobrin::desktop
