#pragma once

#include "Tobrin/model/RawEnum.h"

#include <QString>
#include <QStringList>

#include <cstdint>

namespace tobrin {

// The four groups of the catalogue.
enum class ActionCategory : std::uint8_t { recommended, smartActions, windowSnapping, otherActions };

// Everything a key can do, in catalogue order. The first 62 are offered for configuration.
// clang-format off
enum class KeyAction : std::uint8_t {
    screenCapture, toggleMicMute, showActionsRing, keyboardShortcut, openApplication, openWebURL, aiAssistant,
    smartWorkFocus, smartMeetingMute, smartCleanDesk, textSnippet, clipboardHistory, quickAppFlip, actionChain,
    floatingScratchpad, snapWindowLeft, snapWindowRight, snapWindowMaximize, advancedClick, appExpose, back,
    brightnessDown, brightnessUp, calculator, closeBrowserTab, closeWindow, copy, cut,
    delete_, // "delete" is a C++ keyword
    desktopLeft, desktopRight, dictation, doNotDisturb, finder, forceQuit, lockScreen, minimizeWindow,
    missionControl, mute, newBrowserTab, newBrowserWindow, nextTrack, notes, paste, playPause, previousTrack, redo,
    refresh, restart, safari, selectAll, showDesktop, shutDown, sleepDevice, sleepDisplay, spotlight, systemSettings,
    terminal, toggleFullscreen, undo, volumeDown, volumeUp, nativeCapsLock, nativeRightOption, nativeRightCommand,
    nativeFnGlobe, nativeSection, unassigned, screenshotArea, screenshotFull,
};
// clang-format on

constexpr int kKeyActionCount = 70;
constexpr int kConfigurableActionCount = 62;

template <> std::optional<KeyAction> fromRaw<KeyAction>(QStringView text);
template <> std::span<const KeyAction> allCases<KeyAction>();

template <> std::optional<ActionCategory> fromRaw<ActionCategory>(QStringView text);
template <> std::span<const ActionCategory> allCases<ActionCategory>();

// The actions the picker offers: every case before the native and hidden ones, in catalogue order.
std::span<const KeyAction> allConfigurableActions();
// False for the native defaults of the special keys, unassigned and the two older screen-capture actions.
constexpr bool isConfigurable(KeyAction action) { return static_cast<int>(action) < kConfigurableActionCount; }

QString rawValue(KeyAction action);
QString title(KeyAction action);
QString subtitle(KeyAction action);
QString icon(KeyAction action);
ActionCategory category(KeyAction action);
QStringList keywords(KeyAction action);

QString rawValue(ActionCategory category);
// The category's heading, which the search also matches; the same text as its raw value.
QString title(ActionCategory category);

} // namespace tobrin
