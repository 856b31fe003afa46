/*
 * Gives scenario views their default name lookups and keeps the one table of view factories.
 * Finding a widget by name and naming a widget mirror each other: a widget is reported under a
 * name only if that name leads back to it.
 */
#include "ViewRegistry.h"

#include <QStringList>
#include <QWidget>

#include <algorithm>

namespace tobrin::scenario {

QWidget *ScenarioView::element(const QString &name)
{
    QWidget &top = window();
    if (top.objectName() == name)
        return &top;
    return top.findChild<QWidget *>(name);
}

QRect ScenarioView::elementRect(const QString &, QWidget &widget) { return widget.rect(); }

std::optional<QString> ScenarioView::elementOf(const QWidget &widget, const QRectF &)
{
    for (const QWidget *at = &widget; at && at != &window(); at = at->parentWidget()) {
        // If two children share a name, the lookup yields one of them; for the other the climb
        // goes on to its parents.
        if (!at->objectName().isEmpty() && element(at->objectName()) == at)
            return at->objectName();
    }
    return std::nullopt;
}

std::optional<QString> ScenarioView::focusElement(const QWidget &focused)
{
    return elementOf(focused, QRectF(focused.rect()));
}

ViewRegistry &ViewRegistry::instance()
{
    static ViewRegistry registry;
    return registry;
}

const ViewRegistry::Factory *ViewRegistry::factory(const QString &name) const
{
    auto it = m_factories.constFind(name);
    return it == m_factories.cend() ? nullptr : &it.value();
}

QStringList ViewRegistry::names() const
{
    QStringList out = m_factories.keys();
    // A hash has no fixed key order, so sorting keeps the list the same from run to run.
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace tobrin::scenario
