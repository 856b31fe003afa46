#pragma once

#include <QObject>
#include <QString>

#include <stdexcept>

namespace tobrin::test {

// The part of a widget a person finds on screen, by its type and object name, as the scenario runner finds it; a
// part that is missing fails the test.
template <class T> T *namedChild(const QObject &parent, const QString &name)
{
    T *found = parent.findChild<T *>(name);
    if (!found)
        throw std::runtime_error("no child named " + name.toStdString());
    return found;
}

} // namespace tobrin::test
