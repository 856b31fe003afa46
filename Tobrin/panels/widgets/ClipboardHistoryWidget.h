#pragma once

#include "Tobrin/panels/ClipboardHistoryPresenter.h"

#include <QAbstractButton>
#include <QPainterPath>
#include <QRectF>
#include <QWidget>

class QLineEdit;

namespace tobrin {

class ClipboardHistoryList;

// A flat button drawn as one symbol, optionally on a filled circle.
class SymbolButton : public QAbstractButton {
    Q_OBJECT
public:
    SymbolButton(QString symbol, double glyphSize, Srgb colour, Srgb circle, QWidget *parent = nullptr);
    const QString &symbol() const { return m_symbol; }
    Srgb colour() const { return m_colour; }
    // Changes the glyph and its colour; repaints only when either differs.
    void setSymbol(const QString &symbol, Srgb colour);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_symbol;
    double m_glyphSize;
    Srgb m_colour;
    Srgb m_circle;
};

// A flat button drawn as its text alone.
class TextButton : public QAbstractButton {
    Q_OBJECT
public:
    TextButton(const QString &text, FontSpec font, Srgb colour, QWidget *parent = nullptr);
    Srgb colour() const { return m_colour; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    FontSpec m_font;
    Srgb m_colour;
};

// The clipboard history panel's content: a dark card of 460 by 480 with the header, the search bar, the list or
// its empty state, and the footer. It draws what its presenter says and hands clicks, typing and keys to it.
// Elements, by object name: "closeButton", "searchField", "clearSearchButton", "list" (the rows), and
// "clearHistoryButton".
class ClipboardHistoryWidget : public QWidget {
    Q_OBJECT
public:
    // Heights of the fixed bands, top to bottom.
    static constexpr int kHeaderHeight = 48;
    static constexpr int kSearchHeight = 32;
    static constexpr int kFooterHeight = 30;

    explicit ClipboardHistoryWidget(ClipboardHistoryPresenter &presenter, QWidget *parent = nullptr);
    // The outline of what the widget draws, for the window that hosts it.
    QPainterPath shape() const;

    ClipboardHistoryPresenter &presenter() { return m_presenter; }

    // Where the content area lies (between the search bar and the footer).
    QRect contentRect() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void update(bool keepScroll);

    ClipboardHistoryPresenter &m_presenter;
    SymbolButton *m_close = nullptr;
    QLineEdit *m_search = nullptr;
    SymbolButton *m_clearSearch = nullptr;
    ClipboardHistoryList *m_list = nullptr;
    TextButton *m_clearHistory = nullptr;
};

} // namespace tobrin
