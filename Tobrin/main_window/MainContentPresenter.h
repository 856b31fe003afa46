#pragma once

#include "Tobrin/model/FKey.h"
#include "Tobrin/studio_keyboard/KeySelection.h"

#include <QObject>
#include <QSize>
#include <QStringView>

#include <optional>

namespace tobrin {

class InterceptionState;

// The studio window's own state: the key whose action picker stands beside the keyboard and the two sheets. The
// selection is never stored and does not follow the profile open in the editor.
class MainContentPresenter : public QObject {
    Q_OBJECT
public:
    static constexpr std::optional<FKey> initialSelection = FKey::f4;
    // Low enough for a 1366 × 768 screen with a panel and a title bar; the width is the studio's own.
    static constexpr QSize minimumSize { 1180, 680 };
    static constexpr QSize idealSize { 1260, 800 };
    static constexpr int mainColumnMinimumWidth = 780;
    static constexpr int keyboardMaximumWidth = 840;
    static constexpr QStringView sceneId = u"main-studio-window";

    explicit MainContentPresenter(const InterceptionState &interception, QObject *parent = nullptr);

    // The key whose picker is open; the drawn keyboard's clicks toggle it and the picker's close button clears it.
    KeySelection &selection() { return m_selection; }
    const KeySelection &selection() const { return m_selection; }

    bool showAddAppSheet() const { return m_showAddAppSheet; }
    void setShowAddAppSheet(bool shown);
    bool showBackgroundSettings() const { return m_showBackgroundSettings; }
    void setShowBackgroundSettings(bool shown);

    // The orange banner stands under the header while the engine reports the permission missing.
    bool showsPermissionBanner() const;

Q_SIGNALS:
    void showAddAppSheetChanged(bool shown);
    void showBackgroundSettingsChanged(bool shown);
    void permissionBannerChanged();

private:
    const InterceptionState &m_interception;
    KeySelection m_selection { initialSelection };
    bool m_showAddAppSheet = false;
    bool m_showBackgroundSettings = false;
};

} // namespace tobrin
