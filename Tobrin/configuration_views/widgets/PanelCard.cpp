/*
 * Fills the option card's editor with one explanatory paragraph, read from the presenter when the
 * card becomes selected. Since refreshEditor() does nothing, the text stays as it was built until
 * the card is deselected and selected again. No pointer to the label is kept, so editorClosing()
 * needs no override.
 */
#include "Tobrin/configuration_views/widgets/PanelCard.h"

#include "Tobrin/configuration_views/widgets/PickerPainting.h"
#include "Tobrin/view_kit/Palette.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace tobrin {

PanelCard::PanelCard(ActionPickerPresenter &presenter, KeyAction action, OptionCardPresenter card, QWidget *parent)
    : OptionCardWidget(presenter, action, std::move(card), parent)
{
}

void PanelCard::buildEditor(QWidget &editor, QVBoxLayout &column)
{
    QLabel *description
        = plain::makeLabel(&editor, { 11.0, FontWeight::regular }, palette::white.withOpacity(0.65), true);
    description->setObjectName(u"description"_s);
    description->setText(m_card.description());
    auto *inset = new QHBoxLayout;
    inset->setContentsMargins(20, 0, 20, 0);
    inset->addWidget(description);
    column.addLayout(inset);
}

} // namespace tobrin
