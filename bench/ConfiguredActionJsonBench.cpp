// Reading and writing the stored form of one configured action that carries a 20-step chain, the largest
// record an edit saves.

#include "Tobrin/model/ConfiguredActionJson.h"

#include <QJsonDocument>

#include <benchmark/benchmark.h>

using namespace tobrin;
using namespace Qt::Literals::StringLiterals;

namespace {

// The steps take their type from i % 5, so the first five entries of allCases come round four
// times each in the 20 steps, and every run handles the same mix.
ConfiguredAction chainOfTwentySteps()
{
    const CustomShortcut cmdC { .id = QUuid::createUuid(), .command = true, .keyCode = 8, .keyDisplay = u"c"_s };
    QList<ActionChainStep> steps;
    for (int i = 0; i < 20; ++i) {
        // The delay runs from 100 ms at step 0 to 119 ms at step 19, so no two steps carry the
        // same value.
        ActionChainStep step {
            .id = QUuid::createUuid(), .type = allCases<ActionChainStepType>()[i % 5], .delayMs = 100 + i
        };
        switch (step.type) {
        case ActionChainStepType::shortcut:
            step.customShortcut = cmdC;
            break;
        case ActionChainStepType::textSnippet:
            step.textSnippet = u"Kind regards, Ada Lovelace"_s;
            break;
        case ActionChainStepType::openURL:
            step.customURL = u"https://example.org/dashboard?tab=%1"_s.arg(i);
            break;
        case ActionChainStepType::keyAction:
            step.keyAction = KeyAction::paste;
            break;
        // Nothing to add here, since delayMs is already set on every step above.
        case ActionChainStepType::delay:
            break;
        }
        steps.append(step);
    }
    return ConfiguredAction({ .action = KeyAction::actionChain, .customShortcuts = { cmdC }, .chainSteps = steps });
}

void BM_WriteConfiguredAction(benchmark::State &state)
{
    // Built once before the loop, so making the ids and strings is not timed.
    const ConfiguredAction config = chainOfTwentySteps();
    for (auto _ : state)
        benchmark::DoNotOptimize(writeConfiguredAction(config));
}
BENCHMARK(BM_WriteConfiguredAction);

void BM_ReadConfiguredAction(benchmark::State &state)
{
    // The input is already a JSON value in memory, so the loop times only its conversion back,
    // without parsing any text.
    const QJsonValue stored = writeConfiguredAction(chainOfTwentySteps());
    for (auto _ : state)
        benchmark::DoNotOptimize(readConfiguredActionLenient(stored));
}
BENCHMARK(BM_ReadConfiguredAction);

// With the JSON text on either side, as the mappings file adds it.
void BM_WriteConfiguredActionText(benchmark::State &state)
{
    const ConfiguredAction config = chainOfTwentySteps();
    // toJson() without an argument writes the indented form, so line breaks and indentation count
    // in the time.
    for (auto _ : state)
        benchmark::DoNotOptimize(QJsonDocument(writeConfiguredAction(config)).toJson());
}
BENCHMARK(BM_WriteConfiguredActionText);

void BM_ReadConfiguredActionText(benchmark::State &state)
{
    const QByteArray text = QJsonDocument(writeConfiguredAction(chainOfTwentySteps())).toJson();
    // Each pass parses the same bytes again, then converts the resulting object.
    for (auto _ : state)
        benchmark::DoNotOptimize(readConfiguredActionLenient(QJsonDocument::fromJson(text).object()));
}
BENCHMARK(BM_ReadConfiguredActionText);

} // namespace

BENCHMARK_MAIN();
