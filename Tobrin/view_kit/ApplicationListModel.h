#pragma once

#include "Tobrin/platform/InstalledApplication.h"
#include "Tobrin/view_kit/RowListModel.h"

namespace tobrin {

// One row of a list of installed applications: the application, the line under its name, and whether it is the
// chosen one.
struct ApplicationListRow {
    InstalledApplication app;
    QString detail;
    bool chosen = false;

    friend bool operator==(const ApplicationListRow &, const ApplicationListRow &) = default;
};

// The rows a list of installed applications shows (see RowListModel).
class ApplicationListModel : public RowListModel<ApplicationListRow> {
    Q_OBJECT
public:
    enum Role : int { detailRole = Qt::UserRole + 1, iconRole, bundleIdRole, pathRole, chosenRole };

    using RowListModel::RowListModel;

    // The name as the display role; the other fields under their own roles.
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;
};

} // namespace tobrin
