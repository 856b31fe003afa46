#pragma once

#include "Tobrin/panels/ClipboardHistoryListModel.h"

#include <QListView>
#include <QRectF>

#include <optional>
#include <utility>

namespace tobrin {

// The column of at most 25 rows, 4 apart with 8 around them, painted in place. Each row shows the marker, the
// preview and its details, and the pin and delete buttons; a click on a button acts on that button only, anywhere
// else on the row pastes the entry.
class ClipboardHistoryList : public QListView {
    Q_OBJECT
public:
    static constexpr int kPadding = 8;
    static constexpr int kRowSpacing = 4;

    // What a click on a row reaches.
    enum class Part { row, pin, remove };

    explicit ClipboardHistoryList(ClipboardHistoryPresenter &presenter, QWidget *parent = nullptr);

    // Shows the presenter's rows laid out for the width (the list's own, less a scroll bar when they overflow).
    void relayout(int width);
    const ClipboardHistoryListModel &rows() const { return m_model; }
    // Where a row or one of its buttons is painted, in the viewport's coordinates; empty for a row not shown.
    QRect partRect(int row, Part part) const;
    // Scrolls just far enough to show the area (in the viewport's coordinates), as a scroll area brings a child
    // into view.
    void scrollIntoView(const QRect &area);

    // Where a row's marker and two text lines lie, and its height, for a row of the width.
    struct RowGeometry {
        int height = 0;
        QRectF marker;
        QRectF preview;
        QRectF details;
        QRect pin;
        QRect remove;
    };

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    friend class ClipboardRowDelegate;

    // The row and part under a point of the viewport.
    std::optional<std::pair<int, Part>> hit(const QPoint &point) const;
    // The row's painted rectangle, in the viewport's coordinates.
    QRect rowRect(int row) const;

    ClipboardHistoryPresenter &m_presenter;
    ClipboardHistoryListModel m_model;
    QList<RowGeometry> m_geometry;
    int m_rowWidth = 0;
    std::optional<std::pair<int, Part>> m_pressed;
};

} // namespace tobrin
