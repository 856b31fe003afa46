#pragma once

#include "Tobrin/panels/ClipboardHistoryPresenter.h"

#include <QList>
#include <QRectF>
#include <QWidget>

namespace tobrin {

class SymbolButton;

// One row of the clipboard history: the marker, the preview and its details, and the pin and delete buttons
// ("pin", "delete"). A click on a button acts on that button only; anywhere else on the row pastes the entry.
class ClipboardRowWidget : public QWidget {
    Q_OBJECT
public:
    ClipboardRowWidget(ClipboardHistoryPresenter &presenter, int index, QWidget *parent = nullptr);

    // Shows the row and lays it out for the width; answers its height.
    int setRow(const ClipboardHistoryRow &row, int width);
    const ClipboardHistoryRow &row() const { return m_row; }
    SymbolButton &pinButton() { return *m_pin; }
    SymbolButton &deleteButton() { return *m_delete; }
    // Where the marker and the two text lines lie.
    QRectF markerRect() const { return m_marker; }
    QRectF previewRect() const { return m_preview; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    ClipboardHistoryPresenter &m_presenter;
    int m_index;
    ClipboardHistoryRow m_row;
    SymbolButton *m_pin = nullptr;
    SymbolButton *m_delete = nullptr;
    QRectF m_marker;
    QRectF m_preview;
    QRectF m_details;
};

// The column of at most 25 rows, 4 apart with 8 around them. Rows are kept and updated in place.
class ClipboardHistoryList : public QWidget {
    Q_OBJECT
public:
    static constexpr int kPadding = 8;
    static constexpr int kRowSpacing = 4;

    explicit ClipboardHistoryList(ClipboardHistoryPresenter &presenter, QWidget *parent = nullptr);

    // Shows the presenter's rows laid out for the width; the list's height follows.
    void relayout(int width);
    // The row widgets shown now, top to bottom.
    QList<ClipboardRowWidget *> visibleRows() const;

private:
    ClipboardHistoryPresenter &m_presenter;
    QList<ClipboardRowWidget *> m_rows;
};

} // namespace tobrin
