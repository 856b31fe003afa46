/*
 * Lower-cases names and ids once at construction, then scores those copies for each query and maps
 * the matching positions back to the applications.
 */
#include "Tobrin/platform/SearchableApplications.h"

#include <algorithm>
#include <utility>

namespace tobrin {

SearchableApplications::SearchableApplications(QList<InstalledApplication> apps)
    : m_apps(std::move(apps))
{
    m_lowerNames.reserve(m_apps.size());
    m_lowerIds.reserve(m_apps.size());
    for (const InstalledApplication &app : std::as_const(m_apps)) {
        m_lowerNames.append(app.name.toLower());
        m_lowerIds.append(app.bundleId.toLower());
    }
}

QList<InstalledApplication> SearchableApplications::matching(const QString &text, Score score) const
{
    const QString query = text.trimmed().toLower();
    // Returning here means the score rule is never called with an empty query.
    if (query.isEmpty())
        return m_apps;
    struct Match {
        int score;
        qsizetype at;
    };
    // Each match keeps its position, an index valid in all three lists: scores 1, 3, 3 at
    // positions 0, 1, 2 give applications 1, 2, 0.
    QList<Match> found;
    for (qsizetype i = 0; i < m_apps.size(); ++i) {
        if (const int s = score(m_lowerNames.at(i), m_lowerIds.at(i), query); s > 0)
            found.append({ s, i });
    }
    // The list is in its own order already; a stable sort by score keeps that order among equals.
    std::stable_sort(found.begin(), found.end(), [](const Match &a, const Match &b) { return a.score > b.score; });
    QList<InstalledApplication> out;
    out.reserve(found.size());
    for (const Match &match : std::as_const(found))
        out.append(m_apps.at(match.at));
    return out;
}

} // namespace tobrin
