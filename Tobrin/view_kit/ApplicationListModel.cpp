#include "Tobrin/view_kit/ApplicationListModel.h"

#include <algorithm>

namespace tobrin {

int ApplicationListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

QVariant ApplicationListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const ApplicationListRow &r = m_rows.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return r.app.name;
    case detailRole:
        return r.detail;
    case iconRole:
        return r.app.icon;
    case bundleIdRole:
        return r.app.bundleId;
    case pathRole:
        return r.app.path;
    case chosenRole:
        return r.chosen;
    default:
        return {};
    }
}

QHash<int, QByteArray> ApplicationListModel::roleNames() const
{
    return { { Qt::DisplayRole, "name" }, { detailRole, "detail" }, { iconRole, "icon" }, { bundleIdRole, "bundleId" },
        { pathRole, "path" }, { chosenRole, "chosen" } };
}

void ApplicationListModel::setRows(QList<ApplicationListRow> rows)
{
    const auto before = static_cast<int>(m_rows.size());
    const auto after = static_cast<int>(rows.size());
    // A list that comes or goes whole is cheaper told as a reset than as thousands of inserted rows.
    if (before == 0 || after == 0) {
        beginResetModel();
        m_rows = std::move(rows);
        endResetModel();
        return;
    }
    // What is added or removed goes at the end; the rows both sets have are compared afterwards.
    if (after < before) {
        beginRemoveRows({}, after, before - 1);
        m_rows.resize(after);
        endRemoveRows();
    } else if (after > before) {
        beginInsertRows({}, before, after - 1);
        m_rows.append(rows.sliced(before));
        endInsertRows();
    }
    const int kept = std::min(before, after);
    int first = 0;
    while (first < kept && m_rows.at(first) == rows.at(first))
        ++first;
    int last = kept - 1;
    while (last >= first && m_rows.at(last) == rows.at(last))
        --last;
    m_rows = std::move(rows);
    // Only a changed run of the kept rows is told; an unchanged list tells nothing.
    if (first <= last)
        Q_EMIT dataChanged(index(first), index(last));
}

} // namespace tobrin
