#pragma once

#include "Tobrin/app/settings/BackgroundSettingsPresenter.h"

#include <QAbstractButton>

class QLabel;

namespace tobrin {

class BadgeWidget;
class SymbolWidget;

// One selectable card of the startup Dock choice: a choice mark, the mode's symbol, title, tag and wrapping
// subtitle. The whole card takes the click.
class DockModeCardButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit DockModeCardButton(QWidget *parent = nullptr);

    void apply(const BackgroundSettingsPresenter::ModeCard &card);
    const BackgroundSettingsPresenter::ModeCard &card() const { return m_card; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    BackgroundSettingsPresenter::ModeCard m_card {};
    QWidget *m_mark;
    SymbolWidget *m_icon;
    QLabel *m_title;
    BadgeWidget *m_tag;
    QLabel *m_subtitle;
};

} // namespace tobrin
