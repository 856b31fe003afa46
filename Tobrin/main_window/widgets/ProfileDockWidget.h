#pragma once

#include "Tobrin/main_window/ProfileDockPresenter.h"

#include <QList>
#include <QMenu>
#include <QPointer>
#include <QRectF>
#include <QVariantAnimation>
#include <QWidget>

namespace tobrin {

// The profile dock, painted in one piece: the pills, the gliding highlight behind the active one, and the add
// button. Hit testing and tooltips are its own. Given less than its natural width it shows the active pill and as
// many others as fit, and folds the rest into a menu behind a "more" button; the add button always stays. Only given
// less than the active pill whole beside the two buttons does it shorten the active profile's name, by as much as
// is missing.
class ProfileDockWidget : public QWidget {
    Q_OBJECT
public:
    explicit ProfileDockWidget(ProfileDockPresenter &presenter, QWidget *parent = nullptr);

    QSize sizeHint() const override;
    // The active pill with its name shortened to a letter, and the two buttons.
    QSize minimumSizeHint() const override;
    // The active pill with its whole name, and the two buttons: every other pill folded.
    int foldedWidth() const;

    // Where each pill and the add button are, for clicks by name; a folded pill has none.
    QRectF pillRect(const QString &profileId) const;
    QRectF addButtonRect() const;
    // The button that lists the folded profiles; empty while every pill is shown.
    QRectF moreButtonRect() const { return m_more; }
    // The profiles folded into the menu ("foldedProfiles" while it is open), in dock order.
    QStringList foldedProfiles() const;
    // The highlight as drawn now; it reaches the active pill once its spring settles.
    QRectF highlightRect() const { return m_highlight; }

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    struct Slot {
        ProfileDockPresenter::Pill pill;
        QRectF rect;
        double width = 0.0;
        bool shown = true;
    };

    void refresh();
    void layoutSlots();
    void placeHighlight();
    void showFoldedMenu();
    std::optional<QRectF> activeRect() const;
    double naturalWidth() const;
    int widthWithActive(bool nameWhole) const;
    // A pill's width with its name whole, or shortened to a letter and the ellipsis.
    static double pillWidth(const ProfileDockPresenter::Pill &pill, bool nameWhole);

    ProfileDockPresenter &m_presenter;
    QList<Slot> m_slots;
    QRectF m_add;
    QRectF m_more;
    // The capsule drawn behind the pills and buttons.
    QRectF m_capsule;
    QPointer<QMenu> m_menu;
    QRectF m_highlight;
    QRectF m_highlightFrom;
    QVariantAnimation m_glide;
};

} // namespace tobrin
