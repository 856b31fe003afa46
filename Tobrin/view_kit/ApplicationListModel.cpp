/*
 * Serves one field of an application row per role to a view; the rows and their change signals
 * live in RowListModel.
 */
#include "Tobrin/view_kit/ApplicationListModel.h"

namespace tobrin {

QVariant ApplicationListModel::data(const QModelIndex &index, int role) const
{
    // Guards row(), which does no range check of its own; an invalid index yields an empty
    // QVariant.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const ApplicationListRow &r = row(index.row());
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

} // namespace tobrin
