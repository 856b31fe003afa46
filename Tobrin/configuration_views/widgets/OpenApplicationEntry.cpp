/*
 * Fits the open-application card into the picker's common entry interface. Each apply() reaches
 * showEntry(), which passes the searching state to the card and then makes, updates or drops the
 * test button. A press on that button goes to the picker's presenter, while the select button is
 * the card's own header.
 */
#include "Tobrin/configuration_views/widgets/OpenApplicationEntry.h"

#include "Tobrin/configuration_views/OpenApplicationCardPresenter.h"
#include "Tobrin/configuration_views/widgets/OpenApplicationCard.h"
#include "Tobrin/configuration_views/widgets/TestActionButton.h"

#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace tobrin {

OpenApplicationEntry::OpenApplicationEntry(ActionPickerPresenter &presenter, QWidget *parent)
    : PickerEntryWidget(presenter, KeyAction::openApplication, parent)
    , m_card(new OpenApplicationCard(presenter.makeOpenApplicationCard(), this))
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_card);
}

QAbstractButton *OpenApplicationEntry::testButton() const { return m_test; }

QAbstractButton &OpenApplicationEntry::selectButton() const { return m_card->header(); }

void OpenApplicationEntry::showEntry(const ActionPickerPresenter::Entry &entry)
{
    m_card->setPickerSearching(m_presenter.isSearching());
    // Both flags must hold. The button is made on the first such update and reused by later ones,
    // so an update doesn't replace a button that is being pressed.
    if (entry.selected && entry.showsTestButton) {
        if (!m_test) {
            m_test = new TestActionButton;
            m_test->setObjectName(u"testButton"_s);
            connect(m_test, &QAbstractButton::clicked, this, [this] { m_presenter.test(); });
            m_card->setTestButton(m_test);
        }
        const ActionPickerPresenter::TestButton test = m_presenter.testButton();
        m_test->setSymbol(test.symbol);
        if (m_test->text() != test.text)
            m_test->setText(test.text);
    } else if (m_test) {
        m_card->setTestButton(nullptr);
        // Cleared along with the card's slot, so testButton() returns null and a later selection
        // makes a new button.
        m_test = nullptr;
    }
}

} // namespace tobrin
