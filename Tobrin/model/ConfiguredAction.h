#pragma once

#include "Tobrin/model/ActionChainStep.h"
#include "Tobrin/model/CustomShortcut.h"
#include "Tobrin/model/FKey.h"
#include "Tobrin/model/KeyAction.h"
#include "Tobrin/model/RawEnum.h"
#include "Tobrin/model/SharedOptional.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace tobrin {

// Options of a configured action. Their raw values are also their stored form.
enum class ScreenCaptureMode : std::uint8_t { screen, window, region };
enum class ScreenCaptureDestination : std::uint8_t { clipboard, file };
enum class ForceQuitMode : std::uint8_t { activeApp, systemDialog };
enum class MultiKeyPlaybackMode : std::uint8_t { simultaneous, sequential };

template <> std::optional<ScreenCaptureMode> fromRaw<ScreenCaptureMode>(QStringView text);
template <> std::span<const ScreenCaptureMode> allCases<ScreenCaptureMode>();
template <> std::optional<ScreenCaptureDestination> fromRaw<ScreenCaptureDestination>(QStringView text);
template <> std::span<const ScreenCaptureDestination> allCases<ScreenCaptureDestination>();
template <> std::optional<ForceQuitMode> fromRaw<ForceQuitMode>(QStringView text);
template <> std::span<const ForceQuitMode> allCases<ForceQuitMode>();
template <> std::optional<MultiKeyPlaybackMode> fromRaw<MultiKeyPlaybackMode>(QStringView text);
template <> std::span<const MultiKeyPlaybackMode> allCases<MultiKeyPlaybackMode>();

QString rawValue(ScreenCaptureMode mode);
QString rawValue(ScreenCaptureDestination destination);
// Also the label of the picker's force-quit options.
QString rawValue(ForceQuitMode mode);
QString rawValue(MultiKeyPlaybackMode mode);

// Texts of the shortcut recorder's playback option.
QString title(MultiKeyPlaybackMode mode);
QString subtitle(MultiKeyPlaybackMode mode);
QString shortLabel(MultiKeyPlaybackMode mode);
QString icon(MultiKeyPlaybackMode mode);

// The fifteen fields of a configured action, in stored and compared order, with their defaults. Written with
// designated initialisers and handed to ConfiguredAction's full constructor.
struct ConfiguredActionFields {
    KeyAction action = KeyAction::calculator;
    ScreenCaptureMode screenCaptureMode = ScreenCaptureMode::region;
    ScreenCaptureDestination screenCaptureDestination = ScreenCaptureDestination::clipboard;
    ForceQuitMode forceQuitMode = ForceQuitMode::activeApp;
    SharedOptional<CustomShortcut> customShortcut {};
    QList<CustomShortcut> customShortcuts {};
    MultiKeyPlaybackMode multiKeyMode = MultiKeyPlaybackMode::simultaneous;
    SharedOptional<QString> textSnippet {};
    SharedOptional<QString> customURL {};
    SharedOptional<QString> customAppName {};
    SharedOptional<QString> customAppBundleId {};
    SharedOptional<QString> customAppPath {};
    QList<ActionChainStep> chainSteps {};
    SharedOptional<QString> quickFlipCompanionBundleId {};
    SharedOptional<QString> quickFlipCompanionAppName {};

    friend bool operator==(const ConfiguredActionFields &, const ConfiguredActionFields &) = default;
};

// What one key is bound to in one profile: an action and the options it needs. A plain value, compared field by
// field over all fifteen fields.
struct ConfiguredAction : ConfiguredActionFields {
    // The action with every option at its default.
    explicit ConfiguredAction(KeyAction chosen);
    // All fields as given, except that the single shortcut and the list are made consistent: a non-empty list
    // stays and the single one defaults to its first; a lone single shortcut becomes the list.
    explicit ConfiguredAction(ConfiguredActionFields fields);

    // The shortcuts the action plays: the list's shortcuts when the list is not empty, else the single one;
    // shortcuts without a key are left out either way.
    QList<CustomShortcut> allShortcuts() const;
    // Whether the record differs from the key's uncustomized state in a way that matters: another action than
    // the key's default, a playable shortcut, a non-empty text, address or application, a chain step or a
    // quick-flip companion. Capture, force-quit and playback options and the companion's name alone do not count.
    bool isEffectivelyCustom(FKey key) const;
    // The one-line name shown in the status line and the runtime log.
    QString displayTitle() const;
    // The short lines written on the keycap of a customized key.
    QStringList summaryLines() const;

    friend bool operator==(const ConfiguredAction &, const ConfiguredAction &) = default;
};

} // namespace tobrin
