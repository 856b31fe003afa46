#pragma once

#include "Tobrin/panels/QuickScratchpadPresenter.h"

#include <QPainterPath>
#include <QWidget>

class QPlainTextEdit;

namespace tobrin {

class ChipButton;

// The scratchpad panel's content: a dark card of 520 by 380 with the header and its three buttons, the monospaced
// editor and the footer with the live counts. It draws what its presenter says and hands typing, clicks and keys
// to it. Elements, by object name: "copyAllButton", "clearButton", "closeButton", "editor".
class QuickScratchpadWidget : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeaderHeight = 48;
    static constexpr int kFooterHeight = 30;
    static constexpr int kEditorPadding = 12;

    explicit QuickScratchpadWidget(QuickScratchpadPresenter &presenter, QWidget *parent = nullptr);
    // The outline of what the widget draws, for the window that hosts it.
    QPainterPath shape() const;

    QuickScratchpadPresenter &presenter() { return m_presenter; }
    // Where the editor's own background lies.
    QRect editorRect() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showText();
    void showCopied();
    void layoutHeader();

    QuickScratchpadPresenter &m_presenter;
    ChipButton *m_copyAll = nullptr;
    ChipButton *m_clear = nullptr;
    ChipButton *m_close = nullptr;
    QPlainTextEdit *m_editor = nullptr;
    // While the editor's own change is handed to the presenter.
    bool m_editing = false;
};

} // namespace tobrin
