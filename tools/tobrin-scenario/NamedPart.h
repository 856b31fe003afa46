#pragma once

#include "ScenarioError.h"

#include <QObject>
#include <QString>

namespace tobrin::scenario {

// A part of a view found by its type and object name, as every element is; a part that is missing is an error.
template <class T> T &part(const QObject &owner, const QString &name)
{
    if (T *found = owner.findChild<T *>(name))
        return *found;
    throw ScenarioError { QStringLiteral("\"%1\" has no part \"%2\"").arg(owner.objectName(), name) };
}

} // namespace tobrin::scenario
