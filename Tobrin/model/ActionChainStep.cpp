/*
 * Holds the fixed texts of the step types in one table and builds a step's label. fromRaw()
 * searches the raw column, while rawValue(), title() and icon() reach a row through texts(), so
 * both directions read the same data. displayLabel() switches on the type and looks only at that
 * type's field.
 */
#include "Tobrin/model/ActionChainStep.h"

#include "Tobrin/model/DisplayText.h"

using namespace Qt::Literals::StringLiterals;

namespace tobrin {

namespace {

struct StepTypeTexts {
    ActionChainStepType type;
    QStringView raw;
    QStringView title;
    QStringView icon;
};

constexpr StepTypeTexts kStepTypes[] = {
    { ActionChainStepType::shortcut, u"shortcut", u"Keyboard Shortcut", u"command" },
    { ActionChainStepType::delay, u"delay", u"Wait Delay", u"clock.arrow.circlepath" },
    { ActionChainStepType::textSnippet, u"text_snippet", u"Insert Text", u"character.cursor.ibeam" },
    { ActionChainStepType::openURL, u"open_url", u"Open URL", u"globe" },
    { ActionChainStepType::keyAction, u"key_action", u"Key Action", u"bolt.fill" },
};

// texts() uses the enum's value as the row number, delay being 1, so rows in another order would
// give a type its neighbour's texts.
static_assert(rowsInDeclarationOrder(kStepTypes, &StepTypeTexts::type));
constexpr auto kAllStepTypes = casesOf(kStepTypes, &StepTypeTexts::type);

const StepTypeTexts &texts(ActionChainStepType type) { return kStepTypes[static_cast<int>(type)]; }

} // namespace

template <> std::optional<ActionChainStepType> fromRaw<ActionChainStepType>(QStringView text)
{
    return caseWithRawValue(kStepTypes, &StepTypeTexts::type, &StepTypeTexts::raw, text);
}

template <> std::span<const ActionChainStepType> allCases<ActionChainStepType>() { return kAllStepTypes; }

QString rawValue(ActionChainStepType type) { return staticString(texts(type).raw); }
QString title(ActionChainStepType type) { return staticString(texts(type).title); }
QString icon(ActionChainStepType type) { return staticString(texts(type).icon); }

QString ActionChainStep::displayLabel() const
{
    switch (type) {
    case ActionChainStepType::shortcut:
        // An empty display string counts as no shortcut, so the label never ends after the colon.
        if (customShortcut && !customShortcut->displayString().isEmpty())
            return u"Shortcut: "_s + customShortcut->displayString();
        return u"Shortcut"_s;
    case ActionChainStepType::delay:
        // There is no fallback here: a delay of zero reads "Wait 0ms".
        return u"Wait "_s + QString::number(delayMs) + u"ms"_s;
    case ActionChainStepType::textSnippet:
        if (textSnippet && !textSnippet->isEmpty())
            return u"Text: \""_s + cutForDisplay(*textSnippet, 16, 14) + u'"';
        return u"Insert Text"_s;
    case ActionChainStepType::openURL:
        // The URL goes in at full length, unlike the snippet.
        if (customURL && !customURL->isEmpty())
            return u"URL: "_s + *customURL;
        return u"Open URL"_s;
    case ActionChainStepType::keyAction:
        if (keyAction)
            return u"Action: "_s + title(*keyAction);
        return u"Action"_s;
    }
    // Reached only by a value outside the enum. Leaving out a default case lets the compiler warn
    // when a new type is not handled.
    return {};
}

} // namespace tobrin
