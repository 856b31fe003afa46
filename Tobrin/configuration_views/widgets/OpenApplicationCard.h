#pragma once

#include "Tobrin/configuration_views/OpenApplicationCardPresenter.h"
#include "Tobrin/configuration_views/widgets/PickerPainting.h"

#include <QAbstractButton>
#include <QFileDialog>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QVBoxLayout;

namespace tobrin {

class ApplicationListView;
class ChipButton;
class ApplicationCardHeader;
class ChosenApplicationRow;
class ApplicationScanSpinner;

// The open-application option card of the action picker: its header, and while its action is the key's, the chosen
// application with "Change"/"Done", the list of installed applications with its search field and "Browse...", the
// sentence, and the picker's test button. It draws what its presenter says and hands every click to it; a change of
// the store or the chooser updates it in place. Tests and the scenario runner find each part by its object name; the
// applications are painted rows inside "list", and the "Browse..." dialog, while open, is the window's
// "browseDialog".
class OpenApplicationCard : public QWidget {
    Q_OBJECT
public:
    explicit OpenApplicationCard(std::unique_ptr<OpenApplicationCardPresenter> presenter, QWidget *parent = nullptr);

    OpenApplicationCardPresenter &presenter() { return m_presenter; }
    // Whether the picker is searching, which shows the card's subtitle while it is not selected.
    void setPickerSearching(bool searching);
    // The picker's test button, shown last in the editor area; the card takes ownership.
    void setTestButton(QWidget *button);

    // The header, the card's select button in the picker.
    ApplicationCardHeader &header() { return *m_header; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QWidget *makeListArea();
    void browse();
    // Shows what the presenter says now.
    void refresh();

    std::unique_ptr<OpenApplicationCardPresenter> m_owned;
    OpenApplicationCardPresenter &m_presenter;
    bool m_pickerSearching = false;
    ApplicationCardHeader *m_header = nullptr;
    QWidget *m_editor = nullptr;
    QVBoxLayout *m_editorColumn = nullptr;
    ChosenApplicationRow *m_chosen = nullptr;
    ChipButton *m_change = nullptr;
    QWidget *m_listArea = nullptr;
    QLineEdit *m_searchField = nullptr;
    ChipButton *m_browse = nullptr;
    QWidget *m_spinnerRow = nullptr;
    ApplicationScanSpinner *m_spinner = nullptr;
    ApplicationListView *m_list = nullptr;
    QLabel *m_sentence = nullptr;
    QWidget *m_testRow = nullptr;
    // Cleared by Qt once the dialog is gone, whoever deletes it.
    QPointer<QFileDialog> m_dialog;
};

// The card's header: radio indicator, symbol, title with the name badge, and the subtitle while shown. Only its drawn
// content takes a click, not its empty stretch.
class ApplicationCardHeader : public QAbstractButton {
    Q_OBJECT
public:
    struct Look {
        bool selected = false;
        QString symbol;
        QString title;
        std::optional<Badge> badge;
        std::optional<QString> subtitle;
    };

    explicit ApplicationCardHeader(QWidget *parent = nullptr);
    void setLook(const Look &look);
    const Look &look() const { return m_look; }
    QSize sizeHint() const override;
    // Whether a text of it is cut short now; the tooltip then gives its texts whole.
    bool isShortened() const;
    QString toolTipShown() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool hitButton(const QPoint &pos) const override;

private:
    picker::TitleLine titleLine() const;

    // The right edge of the drawn content, within the widget and as it would be at any width.
    double contentRight() const;
    double naturalContentRight() const;

    Look m_look;
};

// The chosen application: its icon (or the fallback symbol), name and id or path, with the "Change"/"Done" button.
class ChosenApplicationRow : public QWidget {
    Q_OBJECT
public:
    explicit ChosenApplicationRow(QWidget *parent = nullptr);
    void setApplication(const OpenApplicationCardPresenter::ChosenApplication &application);
    const OpenApplicationCardPresenter::ChosenApplication &application() const { return m_application; }
    // The button's room on the right, set by the card.
    void setTrailingSpace(int width);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // The width of the name and its detail line.
    double textWidth() const;
    void updateToolTip();

    OpenApplicationCardPresenter::ChosenApplication m_application;
    int m_trailing = 0;
};

// A small spinning arc shown while the installed applications are being scanned.
class ApplicationScanSpinner : public QWidget {
    Q_OBJECT
public:
    explicit ApplicationScanSpinner(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    int m_timer = 0;
    int m_angle = 0;
    void timerEvent(QTimerEvent *event) override;
};

} // namespace tobrin
