#pragma once

#include <QList>
#include <QPointer>
#include <QRectF>
#include <QString>
#include <QWidget>

class QPainter;

namespace tobrin {

// Hears the texts that widgets paint through paint::text while it is installed: each with the widget it was painted
// in, where (in that widget's coordinates: as wide as the text as drawn, as high as its letters) and the whole text
// beside what was drawn.
// The scenario runner and tests install one to read what a window shows; with none installed telling costs a test
// of one pointer.
class DrawnTextLog {
public:
    struct Entry {
        QPointer<const QWidget> widget;
        QRectF rect;
        // The box of the line it stands on.
        QRectF line;
        QString text;
        QString drawn;
    };

    // Installs itself until it goes; a log installed meanwhile hears instead of it.
    DrawnTextLog();
    ~DrawnTextLog();
    DrawnTextLog(const DrawnTextLog &) = delete;
    DrawnTextLog &operator=(const DrawnTextLog &) = delete;

    const QList<Entry> &entries() const { return m_entries; }

    // A text drawn with drawText's rectangle and flags in the painter's font; `whole` is the text before it was
    // shortened. Heard only when a log is installed and the painter paints on a widget.
    static void tell(
        const QPainter &painter, const QRectF &rect, int flags, const QString &drawn, const QString &whole);

private:
    QList<Entry> m_entries;
    DrawnTextLog *m_previous = nullptr;
};

} // namespace tobrin
