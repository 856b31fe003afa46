// The drawn studio keyboard in scenarios: the view "studioKeyboard", the keyboard widget in a stand-in for the
// studio window, on the program's keyboard model and tactile engine.

#include "ScenarioContext.h"
#include "ScenarioError.h"
#include "ScenarioProgram.h"
#include "Tobrin/studio_keyboard/widgets/MacBookAirKeyboardView.h"
#include "ViewRegistry.h"

#include <QHBoxLayout>
#include <QJsonArray>

using namespace Qt::Literals::StringLiterals;

namespace tobrin::scenario {

namespace {

// Puts a real keyboard widget over the program's shared keyboard model, lets a scenario find its
// keys by name and reports the result as JSON. The constructor shows the widget in a plain host
// window. A "key." name then takes two steps: element gives the widget to act on, elementRect the
// place inside it. The dump reads selection, hover and callout text from the model, but sizes,
// rectangles and the tooltip from the widget. The registration at the end checks the width before
// any widget is made.
QJsonObject rectJson(const QRectF &r)
{
    return { { u"x"_s, r.x() }, { u"y"_s, r.y() }, { u"width"_s, r.width() }, { u"height"_s, r.height() } };
}

class StudioKeyboardView : public ScenarioView {
public:
    StudioKeyboardView(ScenarioContext &ctx, double width)
        : m_model(ctx.program().studioKeyboard.model)
    {
        m_host.setObjectName(u"studioWindow"_s);
        m_host.setAutoFillBackground(true);
        QPalette colours = m_host.palette();
        colours.setColor(QPalette::Window, QColor::fromRgbF(0.09f, 0.09f, 0.11f));
        m_host.setPalette(colours);
        // As the studio hosts it: centred, at most 840 wide.
        m_keyboard = new MacBookAirKeyboardView(m_model, &m_host);
        m_keyboard->setMaximumWidth(840);
        auto *layout = new QHBoxLayout(&m_host);
        // The side margins take 48 from the width: the default 900 leaves 852, just above the
        // keyboard's cap of 840, while the smallest window, 200, leaves 152.
        layout->setContentsMargins(24, 60, 24, 24);
        layout->addWidget(m_keyboard, 0, Qt::AlignHCenter | Qt::AlignTop);
        m_host.resize(static_cast<int>(width), 420);
        m_host.show();
    }

    QWidget &window() override { return m_host; }

    // "key.<id>" names a drawn key by its identifier; "studioKeyboard" is the whole keyboard.
    QWidget *element(const QString &name) override
    {
        // An identifier no key has gives null at once, without a search for a widget of that name.
        if (name.startsWith(u"key."_s))
            return studioKeyIndex(QStringView(name).mid(4)) ? m_keyboard : nullptr;
        return ScenarioView::element(name);
    }

    QRect elementRect(const QString &name, QWidget &widget) override
    {
        if (name.startsWith(u"key."_s)) {
            if (const std::optional<int> key = studioKeyIndex(QStringView(name).mid(4)))
                return m_keyboard->keyRect(*key).toRect();
        }
        return ScenarioView::elementRect(name, widget);
    }

    QJsonObject dump() override
    {
        const std::optional<FKey> selected = m_model.selectedKey();
        const std::optional<QString> &hovered = m_model.hoveredKeyId();
        const QRectF callout = m_keyboard->calloutRect();
        QJsonValue calloutJson;
        // The value starts as JSON null, so "callout" is present in the dump even when no key has
        // one. The key number is a position in studioKeys(), the same numbering studioKeyIndex
        // returns.
        if (const std::optional<int> key = m_model.calloutKey()) {
            calloutJson = QJsonObject { { u"key"_s, studioKeys()[static_cast<std::size_t>(*key)].id.toString() },
                { u"lines"_s, QJsonArray::fromStringList(m_model.calloutLines()) }, { u"rect"_s, rectJson(callout) } };
        }
        // The tooltip the hovered key shows when the pointer rests on it.
        const std::optional<int> hoveredKey = hovered ? studioKeyIndex(*hovered) : std::optional<int>();
        // Asked at the centre of the key's rectangle, so the answer does not depend on where
        // within the key the pointer is.
        const QString toolTip
            = hoveredKey ? m_keyboard->toolTipAt(m_keyboard->keyRect(*hoveredKey).center()) : QString();
        return {
            { u"width"_s, m_keyboard->width() },
            { u"height"_s, m_keyboard->height() },
            { u"keyHeight"_s, m_model.geometry().keyHeight() },
            { u"selectedKey"_s, selected ? QJsonValue(rawValue(*selected)) : QJsonValue() },
            { u"hoveredKeyId"_s, hovered ? QJsonValue(*hovered) : QJsonValue() },
            { u"toolTip"_s, toolTip.isEmpty() ? QJsonValue() : QJsonValue(toolTip) },
            { u"callout"_s, calloutJson },
        };
    }

private:
    KeyboardModel &m_model;
    QWidget m_host;
    // Owned by m_host through Qt's parent link, so it is not deleted here.
    MacBookAirKeyboardView *m_keyboard = nullptr;
};

const ViewRegistry::Registration registration([](ViewRegistry &registry) {
    registry.addView(
        u"studioKeyboard"_s, [](ScenarioContext &ctx, const QJsonObject &args) -> std::unique_ptr<ScenarioView> {
            const QJsonValue width = args.value(u"width");
            // Only a missing width gets the default. An explicit null is not undefined and fails
            // isDouble, so it throws just as 199 does.
            if (!width.isUndefined() && (!width.isDouble() || width.toDouble() < 200 || width.toDouble() > 2000))
                throw ScenarioError { u"argument \"width\" must be a number from 200 to 2000"_s };
            return std::make_unique<StudioKeyboardView>(ctx, width.toDouble(900));
        });
});

} // namespace

} // namespace tobrin::scenario
