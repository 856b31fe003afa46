#pragma once

#include "Tobrin/model/FKey.h"

#include <QObject>

#include <optional>

namespace tobrin {

// The customizable key the studio is configuring, if any. Its one holder is the window's presenter; the drawn
// keyboard and the picker read it and change it only through here, so changed() fires once per real change.
// Main thread only.
class KeySelection : public QObject {
    Q_OBJECT
public:
    explicit KeySelection(std::optional<FKey> initial = std::nullopt, QObject *parent = nullptr);

    const std::optional<FKey> &key() const { return m_key; }
    void select(std::optional<FKey> key);
    void clear() { select(std::nullopt); }
    // A click on a customizable key: selects it, or clears the selection when it is the selected one.
    void toggle(FKey clicked);

Q_SIGNALS:
    void changed();

private:
    std::optional<FKey> m_key;
};

} // namespace tobrin
