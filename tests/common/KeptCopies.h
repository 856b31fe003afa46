#pragma once

#include "Tobrin/platform/DataFolder.h"

#include <QDir>
#include <QRegularExpression>
#include <QStringList>

namespace tobrin::test {

// The copies kept of a file under a dated name (DataFolder::writeDatedCopy): "<stem>.<yyyy-MM-dd-HHmmss>[-n].json".
inline QStringList keptCopies(const DataFolder &folder, const QString &stem)
{
    const QRegularExpression dated(QStringLiteral("^") + QRegularExpression::escape(stem)
        + QStringLiteral("\\.\\d{4}-\\d{2}-\\d{2}-\\d{6}(-\\d+)?\\.json$"));
    return QDir(folder.path()).entryList(QDir::Files).filter(dated);
}

} // namespace tobrin::test
