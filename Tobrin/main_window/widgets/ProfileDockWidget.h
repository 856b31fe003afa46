#pragma once

#include "Tobrin/main_window/ProfileDockPresenter.h"

#include <QList>
#include <QRectF>
#include <QVariantAnimation>
#include <QWidget>

namespace tobrin {

// The profile dock, painted in one piece: the pills, the gliding highlight behind the active one, and the add
// button. Hit testing and tooltips are its own.
class ProfileDockWidget : public QWidget {
    Q_OBJECT
public:
    explicit ProfileDockWidget(ProfileDockPresenter &presenter, QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    // Where each pill and the add button are, for clicks by name.
    QRectF pillRect(const QString &profileId) const;
    QRectF addButtonRect() const;
    // The highlight as drawn now; it reaches the active pill once its spring settles.
    QRectF highlightRect() const { return m_highlight; }

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    struct Slot {
        ProfileDockPresenter::Pill pill;
        QRectF rect;
    };

    void refresh();
    void layoutSlots();
    std::optional<QRectF> activeRect() const;

    ProfileDockPresenter &m_presenter;
    QList<Slot> m_slots;
    QRectF m_add;
    QRectF m_highlight;
    QRectF m_highlightFrom;
    QVariantAnimation m_glide;
};

} // namespace tobrin
