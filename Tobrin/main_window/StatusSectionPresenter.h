#pragma once

#include "Tobrin/view_kit/FontWeight.h"
#include "Tobrin/view_kit/Srgb.h"

#include <QList>
#include <QObject>
#include <QString>

#include <optional>

namespace tobrin {

class InterceptionState;
class KeyProfile;
class StatusLine;

// The section under the drawn keyboard: the engine's status line in a capsule while there is one, and a row of
// the current profile's counts with the engine's state. It only displays.
class StatusSectionPresenter : public QObject {
    Q_OBJECT
public:
    struct Capsule {
        QString symbol;
        QString text;

        friend bool operator==(const Capsule &, const Capsule &) = default;
    };

    enum class Item : std::uint8_t { mappings, functionKeys, otherKeys, engine };

    struct RowItem {
        Item item;
        QString id;
        double dotSize;
        Srgb dotColour;
        QString text;
        FontSpec font;
        Srgb textColour;
        // Empty when the item has none.
        QString tooltip;

        friend bool operator==(const RowItem &, const RowItem &) = default;
    };

    static constexpr QStringView separator = u"•";

    StatusSectionPresenter(
        KeyProfile &profile, const InterceptionState &interception, StatusLine &statusLine, QObject *parent = nullptr);

    std::optional<Capsule> capsule() const;
    QList<RowItem> row() const;

Q_SIGNALS:
    void changed();

private:
    KeyProfile &m_profile;
    const InterceptionState &m_interception;
    StatusLine &m_statusLine;
};

} // namespace tobrin
