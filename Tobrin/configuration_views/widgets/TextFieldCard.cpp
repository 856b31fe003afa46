/*
 * Builds a one-line text editor inside an option card and keeps it in step with the card's
 * presenter. Typing flows from the line edit to the presenter; a refresh flows back the other way.
 * The editor exists only between buildEditor() and editorClosing(), so the field pointer may be
 * null at other times.
 */
#include "Tobrin/configuration_views/widgets/TextFieldCard.h"

#include "Tobrin/view_kit/Palette.h"
#include "Tobrin/view_kit/widgets/Painting.h"
#include "Tobrin/view_kit/widgets/SymbolWidget.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QVBoxLayout>

#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace tobrin {

namespace {

// The rounded box the field sits in.
class FieldBox : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        paint::roundedCard(painter, QRectF(rect()), 6.0, palette::white.withOpacity(0.06));
    }
};

} // namespace

TextFieldCard::TextFieldCard(
    ActionPickerPresenter &presenter, KeyAction action, OptionCardPresenter card, QWidget *parent)
    : OptionCardWidget(presenter, action, std::move(card), parent)
{
}

void TextFieldCard::buildEditor(QWidget &editor, QVBoxLayout &column)
{
    auto *box = new FieldBox(&editor);
    box->setObjectName(u"fieldBox"_s);
    auto *symbol = new SymbolWidget(box);
    symbol->setSymbol(m_card.fieldSymbol());
    symbol->setGlyphSize(11.0);
    symbol->setSymbolColour(palette::mintTeal);
    symbol->setFixedSize(14, 14);
    m_field = new QLineEdit(box);
    m_field->setObjectName(u"field"_s);
    m_field->setFrame(false);
    // A snippet is kept whole, however long: a line edit would cut it at 32767 characters.
    m_field->setMaxLength(std::numeric_limits<int>::max());
    m_field->setPlaceholderText(m_card.fieldPlaceholder());
    m_field->setFont(paint::uiFont({ 11.0, FontWeight::regular }));
    // Only the colours are changed: the transparent base lets the box painted behind the field
    // show through.
    QPalette colours = m_field->palette();
    colours.setColor(QPalette::Base, Qt::transparent);
    colours.setColor(QPalette::Text, paint::qColor(palette::white));
    colours.setColor(QPalette::PlaceholderText, paint::qColor(palette::white.withOpacity(0.35)));
    m_field->setPalette(colours);
    m_field->setText(m_card.fieldText());
    // textEdited fires for the user's edits but not for setText(), so filling the field here or in
    // refreshEditor() does not write the text back to the card.
    connect(m_field, &QLineEdit::textEdited, this, [this](const QString &text) { m_card.setFieldText(text); });
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(10, 6, 10, 6);
    row->setSpacing(8);
    row->addWidget(symbol);
    row->addWidget(m_field, 1);
    // Made without a parent: addLayout() below gives it to the column, which then owns it.
    auto *inset = new QHBoxLayout;
    inset->setContentsMargins(48, 0, 20, 0);
    inset->addWidget(box);
    column.addLayout(inset);
}

void TextFieldCard::refreshEditor()
{
    const QString stored = m_card.fieldText();
    // setText() moves the cursor to the end and drops the selection, so it must be skipped when
    // the refresh merely follows the user's own typing.
    if (m_field && m_field->text() != stored)
        m_field->setText(stored);
}

} // namespace tobrin
