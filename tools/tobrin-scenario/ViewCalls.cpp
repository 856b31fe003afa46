// Views in scenarios: opening a registered view over the program, asking what it shows, acting on its elements as
// a person would, and rendering it to a PNG file.

#include "ScenarioContext.h"
#include "ScenarioError.h"
#include "ScenarioRegistry.h"
#include "Tobrin/configuration_views/widgets/RecorderKeyCapture.h"
#include "Tobrin/platform/InputEvent.h"
#include "Tobrin/view_kit/widgets/ShownTexts.h"
#include "Tobrin/view_kit/widgets/WidgetVisibility.h"
#include "ViewRegistry.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QEnterEvent>
#include <QInputMethodEvent>
#include <QJsonArray>
#include <QKeySequence>
#include <QPixmap>
#include <QTextBoundaryFinder>
#include <QVariantAnimation>
#include <QWidget>
#include <QtTest/QTest>

#include <algorithm>
#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace tobrin::scenario {

namespace {

// Lets the widgets handle what the last action posted (layouts, deferred deletes, queued signals). A change deep in
// nested layouts climbs one layout per round of posted events, so one round is not enough.
void settle()
{
    for (int round = 0; round < 16; ++round)
        QApplication::processEvents();
}

// Runs every animation of the window to its end, so a picture shows the state the view is in.
void finishAnimations(QWidget &window)
{
    for (QVariantAnimation *animation : window.findChildren<QVariantAnimation *>()) {
        if (animation->state() == QAbstractAnimation::Running)
            animation->setCurrentTime(animation->totalDuration());
    }
}

QString requireViewName(const QJsonObject &args) { return ScenarioContext::requireString(args, u"view"_s); }

ScenarioView &openView(ScenarioContext &ctx, const QJsonObject &args)
{
    // Widgets an earlier call dropped (a card's old editor, old rows) go before this call looks for any, so that
    // no name finds them any more; no call holds one now.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const QString name = requireViewName(args);
    auto &views = ctx.views().views;
    const auto it = views.find(name);
    if (it == views.end())
        throw ScenarioError { u"the view \"%1\" is not open"_s.arg(name) };
    return *it->second;
}

QJsonObject dumpOf(ScenarioView &view)
{
    settle();
    QJsonObject out = view.dump();
    out.insert(u"open"_s, view.window().isVisible());
    return out;
}

// The part of a dump a path names: members and array positions joined by dots ("cards.0.badges").
QJsonValue select(const QJsonValue &dump, const QString &path)
{
    QJsonValue at = dump;
    for (const QString &step : path.split(u'.')) {
        bool isIndex = false;
        const int index = step.toInt(&isIndex);
        if (at.isArray() && isIndex && index >= 0 && index < at.toArray().size())
            at = at.toArray().at(index);
        else if (at.isObject() && at.toObject().contains(step))
            at = at.toObject().value(step);
        else
            throw ScenarioError { u"the view shows nothing at \"%1\""_s.arg(path) };
    }
    return at;
}

QWidget &requireElement(ScenarioView &view, const QJsonObject &args)
{
    const QString name = ScenarioContext::requireString(args, u"element"_s);
    QWidget *widget = view.element(name);
    if (!widget)
        throw ScenarioError { u"the view has no element \"%1\""_s.arg(name) };
    return *widget;
}

// Whether a person could reach the element now: it is on screen in an open view.
bool reachable(QWidget &widget) { return widget.isVisible() && widget.window()->isVisible(); }

// Where a person would point at the element, once its scroll areas show it; nothing when it cannot be seen (hidden,
// of no size, clipped by a parent, covered by another widget, or outside its window).
std::optional<QPoint> seenAt(ScenarioView &view, const QJsonObject &args, QWidget &widget)
{
    const QString name = args.value(u"element").toString();
    WidgetVisibility::scrollIntoView(widget, view.elementRect(name, widget));
    settle();
    const QRect area = view.elementRect(name, widget);
    if (WidgetVisibility::hiddenBecause(widget, area))
        return std::nullopt;
    return area.center();
}

QJsonValue open(ScenarioContext &ctx, const QJsonObject &args)
{
    const QString name = requireViewName(args);
    const ViewRegistry::Factory *factory = ViewRegistry::instance().factory(name);
    if (!factory)
        throw ScenarioError { u"no view \"%1\" (views: %2)"_s.arg(
            name, ViewRegistry::instance().names().join(u", "_s)) };
    auto &views = ctx.views().views;
    // Opening again replaces the view with a new one, as a window that builds its sheet anew does.
    views.erase(name);
    std::unique_ptr<ScenarioView> view = (*factory)(ctx, args);
    ScenarioView &shown = *view;
    views.emplace(name, std::move(view));
    return dumpOf(shown);
}

QJsonValue close(ScenarioContext &ctx, const QJsonObject &args)
{
    const QString name = requireViewName(args);
    openView(ctx, args);
    ctx.views().views.erase(name);
    settle();
    return QJsonValue::Null;
}

QJsonValue click(ScenarioContext &ctx, const QJsonObject &args)
{
    ScenarioView &view = openView(ctx, args);
    QWidget &widget = requireElement(view, args);
    const std::optional<QPoint> point = seenAt(view, args, widget);
    if (!point)
        return false;
    // Read before the click: a button may disable itself by what it does (a reset leaves nothing to reset).
    const bool enabled = widget.isEnabled();
    QTest::mouseClick(&widget, Qt::LeftButton, {}, *point);
    settle();
    return enabled;
}

QJsonValue hover(ScenarioContext &ctx, const QJsonObject &args)
{
    ScenarioView &view = openView(ctx, args);
    QWidget &widget = requireElement(view, args);
    const std::optional<QPoint> point = seenAt(view, args, widget);
    if (!point)
        return false;
    const QPointF at(*point);
    QEnterEvent enter(at, widget.mapTo(widget.window(), at), widget.mapToGlobal(at));
    QApplication::sendEvent(&widget, &enter);
    QTest::mouseMove(&widget, *point);
    settle();
    return widget.isEnabled();
}

// Types the text as a person's keyboard and input method would, one grapheme at a time: an ASCII character by its
// key, another single character by a key press that carries it (as a keyboard of that language sends it), and
// anything more (an emoji outside the first plane, emoji joined into one, a letter with a combining accent) as the
// input method's commit.
void typeInto(QWidget &widget, const QString &text)
{
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = 0;
    for (qsizetype end = graphemes.toNextBoundary(); end != -1; start = end, end = graphemes.toNextBoundary()) {
        const QString grapheme = text.sliced(start, end - start);
        const QChar first = grapheme.front();
        if (grapheme.size() == 1 && first.unicode() < 0x80) {
            QTest::keyClick(&widget, first.toLatin1());
        } else if (grapheme.size() == 1 && first.isPrint()) {
            QTest::sendKeyEvent(
                QTest::Click, &widget, static_cast<Qt::Key>(first.toUpper().unicode()), grapheme, Qt::NoModifier);
        } else {
            QInputMethodEvent commit;
            commit.setCommitString(grapheme);
            QApplication::sendEvent(&widget, &commit);
        }
    }
}

QJsonValue typeText(ScenarioContext &ctx, const QJsonObject &args)
{
    ScenarioView &view = openView(ctx, args);
    QWidget &widget = requireElement(view, args);
    const QString text = ScenarioContext::requireString(args, u"text"_s);
    if (!seenAt(view, args, widget))
        return false;
    // Clicked into first, as a person does.
    widget.setFocus(Qt::MouseFocusReason);
    typeInto(widget, text);
    settle();
    return widget.isEnabled();
}

// Puts the text (repeated "repeat" times, default once) on the program's own clipboard and presses the paste key
// on the element, as a person pastes.
QJsonValue pasteText(ScenarioContext &ctx, const QJsonObject &args)
{
    QWidget &widget = requireElement(openView(ctx, args), args);
    const QString text = ScenarioContext::requireString(args, u"text"_s);
    const qint64 repeat = args.contains(u"repeat") ? ScenarioContext::requireInteger(args, u"repeat"_s) : 1;
    if (repeat < 1 || repeat > 1'000'000)
        throw ScenarioError { u"argument \"repeat\" must be from 1 to 1000000"_s };
    if (!reachable(widget))
        return false;
    QGuiApplication::clipboard()->setText(text.repeated(repeat));
    widget.setFocus(Qt::MouseFocusReason);
    const QKeyCombination paste = QKeySequence(QKeySequence::Paste)[0];
    QTest::keyClick(&widget, paste.key(), paste.keyboardModifiers());
    settle();
    return widget.isEnabled();
}

QKeyCombination keyByName(const QJsonObject &args)
{
    const QString keyName = ScenarioContext::requireString(args, u"key"_s);
    const QKeySequence sequence = QKeySequence::fromString(keyName, QKeySequence::PortableText);
    if (sequence.count() != 1 || sequence[0].key() == Qt::Key_unknown)
        throw ScenarioError { u"\"%1\" is no key (write it as \"Escape\", \"Return\", \"Ctrl+Z\" …)"_s.arg(keyName) };
    return sequence[0];
}

// A key by the core's virtual key code and modifier names, as a US keyboard has it.
QKeyCombination keyByCode(const QJsonObject &args)
{
    const int code = args.value(u"keyCode").toInt(-1);
    const std::optional<Qt::Key> key
        = code >= 0 && code <= 0xffff ? RecorderKeyCapture::qtKeyFor(static_cast<std::uint16_t>(code)) : std::nullopt;
    if (!key)
        throw ScenarioError { u"key code %1 is no key this runner can press"_s.arg(code) };
    std::uint64_t flags = 0;
    for (const QJsonValue &name : args.value(u"flags").toArray()) {
        static constexpr std::pair<QStringView, std::uint64_t> kFlags[]
            = { { u"command", ModifierFlag::command }, { u"option", ModifierFlag::option },
                  { u"control", ModifierFlag::control }, { u"shift", ModifierFlag::shift } };
        const auto *flag = std::ranges::find(kFlags, name.toString(), [](const auto &f) { return f.first.toString(); });
        if (flag == std::end(kFlags))
            throw ScenarioError { u"\"flags\" names command, option, control and shift only"_s };
        flags |= flag->second;
    }
    return QKeyCombination(RecorderKeyCapture::modifiersOf(flags), *key);
}

QJsonValue pressKey(ScenarioContext &ctx, const QJsonObject &args)
{
    ScenarioView &view = openView(ctx, args);
    const QKeyCombination combination = args.contains(u"keyCode") ? keyByCode(args) : keyByName(args);
    QWidget *target = args.contains(u"element") ? &requireElement(view, args) : nullptr;
    if (!target)
        target = view.window().focusWidget() ? view.window().focusWidget() : &view.window();
    if (!reachable(*target))
        return false;
    QTest::keyClick(target, combination.key(), combination.keyboardModifiers());
    settle();
    return true;
}

QJsonValue screenshot(ScenarioContext &ctx, const QJsonObject &args)
{
    ScenarioView &view = openView(ctx, args);
    const QString file = ScenarioContext::requireString(args, u"file"_s);
    if (file.isEmpty() || file.contains(u'/') || file.startsWith(u'.') || !file.endsWith(u".png"_s))
        throw ScenarioError { u"\"file\" must be a plain file name ending in .png"_s };
    settle();
    finishAnimations(view.window());
    const QPixmap picture = view.window().grab();
    if (!ctx.screenshotFolder.isEmpty() && !picture.save(QDir(ctx.screenshotFolder).filePath(file), "PNG"))
        throw ScenarioError { u"cannot write the screenshot \"%1\""_s.arg(file) };
    return QJsonObject { { u"file"_s, file }, { u"width"_s, picture.width() }, { u"height"_s, picture.height() } };
}

// Every text the view shows now, as drawn, with the element that shows it and whether a part of it is cut off;
// "element" and "cut" keep only the texts of that element, or only those cut (or not).
QJsonValue texts(ScenarioContext &ctx, const QJsonObject &args)
{
    ScenarioView &view = openView(ctx, args);
    const std::optional<QString> onlyElement = args.contains(u"element")
        ? std::optional<QString>(ScenarioContext::requireString(args, u"element"_s))
        : std::nullopt;
    const QJsonValue onlyCut = args.value(u"cut");
    if (!onlyCut.isUndefined() && !onlyCut.isBool())
        throw ScenarioError { u"argument \"cut\" must be true or false"_s };
    settle();
    finishAnimations(view.window());
    QJsonArray out;
    for (const ShownTexts::Item &item : ShownTexts::of(view.window())) {
        const std::optional<QString> element = view.elementOf(*item.widget, item.rect);
        if ((onlyElement && element != onlyElement) || (onlyCut.isBool() && onlyCut.toBool() != item.cut))
            continue;
        out.append(QJsonObject { { u"element"_s, element ? QJsonValue(*element) : QJsonValue() },
            { u"text"_s, item.text }, { u"drawn"_s, item.drawn }, { u"cut"_s, item.cut } });
    }
    return out;
}

// Where the keyboard focus rests: the element that holds it (none on the view's home for typing) and whether the
// focused control is wholly in sight, inside its window and every scroll area around it.
QJsonValue focus(ScenarioContext &ctx, const QJsonObject &args)
{
    ScenarioView &view = openView(ctx, args);
    settle();
    finishAnimations(view.window());
    const QWidget *focused = view.window().focusWidget();
    if (!focused)
        return QJsonObject { { u"element"_s, QJsonValue() }, { u"visible"_s, false } };
    const std::optional<QString> element = view.focusElement(*focused);
    return QJsonObject { { u"element"_s, element ? QJsonValue(*element) : QJsonValue() },
        { u"visible"_s, !WidgetVisibility::clippedBecause(*focused) } };
}

const ScenarioRegistry::Registration registration([](ScenarioRegistry &registry) {
    registry.addCall(u"openView"_s, open);
    registry.addCall(u"closeView"_s, close);
    registry.addCall(u"view"_s, [](ScenarioContext &ctx, const QJsonObject &args) -> QJsonValue {
        const QJsonObject dump = dumpOf(openView(ctx, args));
        return args.contains(u"path") ? select(dump, ScenarioContext::requireString(args, u"path"_s)) : dump;
    });
    registry.addCall(u"click"_s, click);
    registry.addCall(u"hover"_s, hover);
    registry.addCall(u"typeText"_s, typeText);
    registry.addCall(u"pasteText"_s, pasteText);
    registry.addCall(u"pressKey"_s, pressKey);
    registry.addCall(u"screenshot"_s, screenshot);
    registry.addCall(u"texts"_s, texts);
    registry.addCall(u"focus"_s, focus);
});

} // namespace

} // namespace tobrin::scenario
