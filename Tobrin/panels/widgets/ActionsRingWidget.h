#pragma once

#include "Tobrin/panels/ActionsRingPresenter.h"

#include <QAbstractButton>
#include <QList>
#include <QPainterPath>
#include <QWidget>

namespace tobrin {

// One button of the ring: a symbol on a disc above a one-line title (an entry), or the centre's symbol and title
// on a faint circle.
class RingButton : public QAbstractButton {
    Q_OBJECT
public:
    enum class Kind { entry, centre };
    RingButton(Kind kind, QString symbol, const QString &title, QWidget *parent = nullptr);
    const QString &symbol() const { return m_symbol; }
    // The label's height: badge, spacing and one line of title.
    static int entryHeight();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Kind m_kind;
    QString m_symbol;
};

// The actions ring's content: the dark disc of 310 in a 340 by 340 frame, the centre button and the six entries
// around it. Elements, by object name: "centre", "action0" to "action5".
class ActionsRingWidget : public QWidget {
    Q_OBJECT
public:
    explicit ActionsRingWidget(ActionsRingPresenter &presenter, QWidget *parent = nullptr);
    // The outline of what the widget draws, for the window that hosts it.
    QPainterPath shape() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    ActionsRingPresenter &m_presenter;
    RingButton *m_centre = nullptr;
    QList<RingButton *> m_entries;
};

} // namespace tobrin
