/*
 * Gives a row's preview for the display role, and an empty QVariant for other roles or invalid
 * indexes.
 */
#include "Tobrin/panels/ClipboardHistoryListModel.h"

namespace tobrin {

QVariant ClipboardHistoryListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    return role == Qt::DisplayRole ? QVariant(row(index.row()).preview) : QVariant();
}

} // namespace tobrin
