#pragma once

#include "Tobrin/view_kit/FontWeight.h"
#include "Tobrin/view_kit/Srgb.h"

#include <QWidget>

namespace tobrin {

// One line of plain text that asks for its whole width and, given less, ends in an ellipsis after a whole word
// where it can, with the whole text as its tooltip. For names and texts that come from files or the user, which
// may be of any length.
class ElidedLabel : public QWidget {
    Q_OBJECT
public:
    ElidedLabel(const FontSpec &font, const Srgb &colour, QWidget *parent = nullptr);

    // Sets the text only when it differs.
    void setText(const QString &text);
    const QString &text() const { return m_text; }
    // The text as it is drawn at the present width.
    QString shownText() const;
    bool isElided() const { return shownText() != m_text; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void updateToolTip();

    Srgb m_colour;
    QString m_text;
};

} // namespace tobrin
