/*
 * Takes an option card through its selected and unselected states. Each apply() reaches
 * showEntry(), which updates the header, opens or closes the editor if the selected flag changed,
 * and then refreshes an open editor and its test button. Derived cards supply the contents through
 * buildEditor() and refreshEditor(), and let go of them in editorClosing(). Presses only call the
 * presenters; selection changes here when an entry arrives with a different flag.
 */
#include "Tobrin/configuration_views/widgets/OptionCardWidget.h"

#include "Tobrin/configuration_views/widgets/ActionRowWidget.h"
#include "Tobrin/configuration_views/widgets/TestActionButton.h"
#include "Tobrin/view_kit/Palette.h"
#include "Tobrin/view_kit/widgets/Painting.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace tobrin {

// Reads the measures from m_card, since the card parameter has already been moved from. No editor
// is built here: a virtual call from this constructor wouldn't reach the derived class's
// buildEditor().
OptionCardWidget::OptionCardWidget(
    ActionPickerPresenter &presenter, KeyAction action, OptionCardPresenter card, QWidget *parent)
    : PickerEntryWidget(presenter, action, parent)
    , m_card(std::move(card))
{
    m_header = new ActionRowButton(ActionRowButton::Style { .verticalInset = static_cast<double>(m_card.headerInset()),
                                       .hugsContent = true,
                                       .titleAlwaysWhite = true,
                                       .tintsWhenSelected = false },
        this);
    m_header->setObjectName(u"cardHeader"_s);
    connect(m_header, &QAbstractButton::clicked, this, [this] { m_card.tapHeader(); });
    auto *headerRow = new QHBoxLayout;
    headerRow->setContentsMargins(0, 0, 0, 0);
    headerRow->addWidget(m_header);
    headerRow->addStretch();
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(m_card.stackSpacing());
    m_column->addLayout(headerRow);
}

QAbstractButton *OptionCardWidget::testButton() const { return m_editor ? m_test : nullptr; }

QAbstractButton &OptionCardWidget::selectButton() const { return *m_header; }

void OptionCardWidget::showEntry(const ActionPickerPresenter::Entry &entry)
{
    m_header->setEntry(entry);
    // Acts on the change, not on the state, so an entry that stays selected keeps its editor. A
    // newly built one goes on to refreshEditor() below and gets its values in the same pass.
    if (entry.selected != m_selected) {
        m_selected = entry.selected;
        if (m_selected)
            openEditor();
        else
            closeEditor();
        // paintEvent() draws the tint from m_selected, so the change needs a repaint.
        update();
    }
    if (!m_editor)
        return;
    refreshEditor();
    if (m_test) {
        const ActionPickerPresenter::TestButton test = m_presenter.testButton();
        m_test->setSymbol(test.symbol);
        if (m_test->text() != test.text)
            m_test->setText(test.text);
    }
}

void OptionCardWidget::openEditor()
{
    m_editor = new QWidget(this);
    m_editor->setObjectName(u"editor"_s);
    auto *column = new QVBoxLayout(m_editor);
    column->setContentsMargins(0, 0, 0, 6);
    column->setSpacing(m_card.editorSpacing());
    buildEditor(*m_editor, *column);
    if (hasTestButton()) {
        m_test = new TestActionButton(m_editor);
        m_test->setObjectName(u"testButton"_s);
        connect(m_test, &QAbstractButton::clicked, this, [this] { m_presenter.test(); });
        auto *testRow = new QHBoxLayout;
        testRow->setContentsMargins(20, 0, 20, 0);
        testRow->addWidget(m_test);
        column->addLayout(testRow);
    }
    m_column->addWidget(m_editor);
    // A child made after its parent became visible starts hidden, so it is shown here.
    m_editor->show();
}

void OptionCardWidget::closeEditor()
{
    if (!m_editor)
        return;
    // Runs while the widgets still exist and before the pointers are cleared.
    editorClosing();
    // The editor may hold the widget whose press closed it; it goes once that press is over.
    m_editor->hide();
    // If the card is selected again before the deferred deletion, a search for "editor" must find
    // the new one.
    m_editor->setObjectName(QString());
    m_column->removeWidget(m_editor);
    m_editor->deleteLater();
    m_editor = nullptr;
    m_test = nullptr;
}

void OptionCardWidget::paintEvent(QPaintEvent *)
{
    if (!m_selected)
        return;
    QPainter painter(this);
    paint::roundedCard(painter, QRectF(rect()), 8.0, palette::mintTeal.withOpacity(0.08));
}

} // namespace tobrin
