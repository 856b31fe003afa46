#pragma once

#include <QHash>
#include <QJsonObject>
#include <QRect>
#include <QRectF>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <optional>

class QWidget;

namespace tobrin::scenario {

class ScenarioContext;

// One view a scenario opened: the window or panel it draws in, what it shows, and its elements by name.
class ScenarioView {
public:
    virtual ~ScenarioView() = default;

    // The window or panel the view draws in; screenshots render it.
    virtual QWidget &window() = 0;
    // What the view shows now: texts, states, symbol names, colours as sRGB.
    virtual QJsonObject dump() = 0;
    // The element a person acts on, by the name the view documents; null for a name it does not have. By default
    // the window's child widget of that object name.
    virtual QWidget *element(const QString &name);
    // Where in the element's widget the element is drawn; by default the whole widget. A view that draws several
    // elements in one widget answers each one's own place. A person points at its centre.
    virtual QRect elementRect(const QString &name, QWidget &widget);
    // The element that shows a text drawn in the widget at the area (in the widget's coordinates): the innermost
    // element holding it, by the name the view documents; none when no element holds it. By default the nearest of
    // the widget and its parents (the window left out) whose object name finds it again.
    virtual std::optional<QString> elementOf(const QWidget &widget, const QRectF &area);
    // The element that holds the keyboard focus while the widget has it; none where no element holds it or the
    // widget is the view's home for typing. By default the element that holds the whole widget.
    virtual std::optional<QString> focusElement(const QWidget &focused);
};

// The views a scenario can open, by name. Each view registers itself from its own source file with a static
// Registration, as the calls do.
class ViewRegistry {
public:
    // Builds the view over the scenario's program and shows it; throws ScenarioError for arguments it cannot use.
    using Factory = std::function<std::unique_ptr<ScenarioView>(ScenarioContext &, const QJsonObject &args)>;

    static ViewRegistry &instance();

    void addView(const QString &name, Factory factory) { m_factories.insert(name, std::move(factory)); }
    const Factory *factory(const QString &name) const;
    QStringList names() const;

    struct Registration {
        explicit Registration(const std::function<void(ViewRegistry &)> &add) { add(instance()); }
    };

private:
    QHash<QString, Factory> m_factories;
};

// The views open in one scenario run, by name; closed with the run, before the program they show.
struct OpenViews {
    std::map<QString, std::unique_ptr<ScenarioView>> views;
};

} // namespace tobrin::scenario
