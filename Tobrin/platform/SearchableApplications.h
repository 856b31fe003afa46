#pragma once

#include "Tobrin/platform/InstalledApplication.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace tobrin {

// Installed applications with their names and ids lower-cased position for position, so that a search neither
// lowers every name at each keystroke nor on the main thread when the list arrives. Both choosers of installed
// applications hold one and narrow it by their own rule.
class SearchableApplications {
public:
    // How well an application matches a query: its name and id and the query, all lower-cased; 0 for no match.
    using Score = int (*)(const QString &name, const QString &id, const QString &query);

    SearchableApplications() = default;
    // Lowers the names and ids; make it off the main thread for a long list.
    explicit SearchableApplications(QList<InstalledApplication> apps);

    const QList<InstalledApplication> &apps() const { return m_apps; }

    // Every application for a blank text; else those the rule scores above 0 for the text trimmed and lower-cased,
    // best score first and equal scores in list order.
    QList<InstalledApplication> matching(const QString &text, Score score) const;

private:
    QList<InstalledApplication> m_apps;
    QStringList m_lowerNames;
    QStringList m_lowerIds;
};

} // namespace tobrin
