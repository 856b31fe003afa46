#pragma once

#include <QAbstractListModel>
#include <QList>

#include <algorithm>

namespace tobrin {

// The rows a list shows, for a view that makes only the rows in sight. A new set of rows updates the ones there in
// place and adds or removes only the difference at the end, so a list being searched is never reset under the
// user. A list of its own kind says what each row holds under which role (data()).
template <typename Row> class RowListModel : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
    }

    const QList<Row> &rows() const { return m_rows; }
    const Row &row(int position) const { return m_rows.at(position); }

    void setRows(QList<Row> rows)
    {
        const auto before = static_cast<int>(m_rows.size());
        const auto after = static_cast<int>(rows.size());
        // A list that comes or goes whole is cheaper told as a reset than as thousands of inserted rows.
        if (before == 0 || after == 0) {
            this->beginResetModel();
            m_rows = std::move(rows);
            this->endResetModel();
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
            Q_EMIT this->dataChanged(this->index(first), this->index(last));
    }

private:
    QList<Row> m_rows;
};

} // namespace tobrin
