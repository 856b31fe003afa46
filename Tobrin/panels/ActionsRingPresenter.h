#pragma once

#include "Tobrin/model/ConfiguredAction.h"
#include "Tobrin/view_kit/FontWeight.h"
#include "Tobrin/view_kit/Srgb.h"

#include <QList>
#include <QObject>
#include <QPointF>
#include <QString>
#include <QStringView>

#include <functional>

namespace tobrin {

// One of the ring's fixed quick actions.
struct ActionsRingEntry {
    QString title;
    // The symbol name drawn on its badge.
    QString icon;
    ConfiguredAction action;
    // Where the centre of its label sits, from the ring's centre, y growing downwards.
    QPointF offset;
};

// The actions ring's content: six fixed actions on a circle around a centre button. A click on an action hands its
// configuration to the host; a click on the centre only dismisses. The view keeps no state. Main thread only.
class ActionsRingPresenter : public QObject {
    Q_OBJECT

public:
    static constexpr double kSize = 340.0;
    static constexpr double kDiscDiameter = 310.0;
    static constexpr double kDiscStrokeWidth = 1.5;
    static constexpr double kRadius = 100.0;
    static constexpr double kCentreDiameter = 80.0;
    static constexpr double kLabelWidth = 72.0;
    static constexpr double kBadgeDiameter = 44.0;
    static constexpr double kLabelSpacing = 3.0;
    static constexpr double kShadowBlur = 24.0;
    static constexpr double kShadowOffsetY = 8.0;

    static constexpr QStringView kCentreTitle = u"Actions Ring";
    static constexpr QStringView kCentreSymbol = u"circle.grid.cross.fill";

    struct Style {
        Srgb disc;
        Srgb discStroke;
        Srgb shadow;
        Srgb centreBackground;
        Srgb centreSymbol;
        Srgb centreTitle;
        Srgb badge;
        Srgb entrySymbol;
        Srgb entryTitle;
        FontSpec centreSymbolFont;
        FontSpec centreTitleFont;
        FontSpec entrySymbolFont;
        FontSpec entryTitleFont;
    };
    static const Style &style();

    using Select = std::function<void(const ConfiguredAction &)>;
    using Dismiss = std::function<void()>;

    ActionsRingPresenter(Select onSelect, Dismiss onDismiss, QObject *parent = nullptr);

    // The six entries in ring order, clockwise from straight up.
    const QList<ActionsRingEntry> &entries() const { return m_entries; }
    // The offset of entry i of n on the ring: 100 points out, the first straight up, the rest clockwise.
    static QPointF ringOffset(int index, int count);

    // Hands the entry's configuration to the host; unknown indexes do nothing.
    void select(int index);
    // The centre button.
    void dismiss();

private:
    Select m_onSelect;
    Dismiss m_onDismiss;
    QList<ActionsRingEntry> m_entries;
};

} // namespace tobrin
