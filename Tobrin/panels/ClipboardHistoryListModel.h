#pragma once

#include "Tobrin/panels/ClipboardHistoryPresenter.h"
#include "Tobrin/view_kit/RowListModel.h"

namespace tobrin {

// The rows the clipboard history panel shows (see RowListModel): a new copy, a pin or a deletion tells only the
// rows it changed.
class ClipboardHistoryListModel : public RowListModel<ClipboardHistoryRow> {
    Q_OBJECT
public:
    using RowListModel::RowListModel;

    // The preview as the display role.
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
};

} // namespace tobrin
