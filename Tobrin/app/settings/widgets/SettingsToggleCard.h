#pragma once

#include "Tobrin/view_kit/Badge.h"
#include "Tobrin/view_kit/Srgb.h"

#include <QList>
#include <QWidget>

class QHBoxLayout;
class QLabel;

namespace tobrin {

class BadgeWidget;
class SymbolWidget;
class ToggleSwitch;

// A card of the settings sheet with one switch: an icon disc, a title row with badges, a wrapping description and
// the switch, on a rounded card whose outline shows whether the card is active. Its parts are named "icon", "title"
// and "description".
class SettingsToggleCard : public QWidget {
    Q_OBJECT
public:
    struct Metrics {
        int padding;
        int discSide;
        double titleSize;
    };

    struct Look {
        QString symbol;
        double symbolSize;
        QString title;
        QString description;
        QList<Badge> badges;
        bool switchOn;
        bool switchEnabled;
        Srgb outline;
        Srgb discFill;
        Srgb symbolColour;
    };

    SettingsToggleCard(const Metrics &metrics, QWidget *parent = nullptr);

    // Shows the look, updating only what changed.
    void apply(const Look &look);

    // The switch, for its owner to name and connect.
    ToggleSwitch &toggle() { return *m_toggle; }
    // The badges shown now, in order.
    QList<Badge> badges() const;
    const Srgb &outline() const { return m_outline; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    SymbolWidget *m_icon;
    QLabel *m_title;
    QHBoxLayout *m_badgeRow;
    QList<BadgeWidget *> m_badges;
    QLabel *m_description;
    ToggleSwitch *m_toggle;
    Srgb m_outline;
};

} // namespace tobrin
