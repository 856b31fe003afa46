#pragma once

#include "Tobrin/platform/InstalledApplication.h"

#include <QAbstractListModel>
#include <QList>

namespace tobrin {

// One row of a list of installed applications: the application, the line under its name, and whether it is the
// chosen one.
struct ApplicationListRow {
    InstalledApplication app;
    QString detail;
    bool chosen = false;

    friend bool operator==(const ApplicationListRow &, const ApplicationListRow &) = default;
};

// The rows a list of installed applications shows, for a view that makes only the rows in sight. A new set of rows
// updates the ones there in place and adds or removes only the difference at the end, so a list being searched is
// never reset under the user.
class ApplicationListModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role : int { detailRole = Qt::UserRole + 1, iconRole, bundleIdRole, pathRole, chosenRole };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = {}) const override;
    // The name as the display role; the other fields under their own roles.
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    const QList<ApplicationListRow> &rows() const { return m_rows; }
    const ApplicationListRow &row(int position) const { return m_rows.at(position); }
    void setRows(QList<ApplicationListRow> rows);

private:
    QList<ApplicationListRow> m_rows;
};

} // namespace tobrin
