#pragma once

#include "Tobrin/view_kit/FontWeight.h"
#include "Tobrin/view_kit/Srgb.h"

#include <QList>
#include <QObject>
#include <QString>

namespace tobrin {

class KeyProfile;
class MainContentPresenter;

// The profile dock in the header: one pill per profile, the active one highlighted and named, and the add
// button. Choosing a pill changes the profile open in the editor and saves nothing.
class ProfileDockPresenter : public QObject {
    Q_OBJECT
public:
    struct Pill {
        QString profileId;
        QString symbol;
        FontWeight symbolWeight;
        Srgb symbolColour;
        // Shown beside the symbol on the active pill only.
        bool showsName;
        QString name;
        bool active;
        double horizontalPadding;
        QString tooltip;
    };

    static constexpr QStringView addSymbol = u"plus";
    static constexpr QStringView addTooltip = u"Add Application Profile...";

    ProfileDockPresenter(KeyProfile &profile, MainContentPresenter &content, QObject *parent = nullptr);

    QList<Pill> pills() const;
    // A click on a pill; an unknown id changes nothing.
    void choose(const QString &profileId);
    // The add button opens the add-application sheet.
    void add();

Q_SIGNALS:
    void changed();

private:
    KeyProfile &m_profile;
    MainContentPresenter &m_content;
};

} // namespace tobrin
