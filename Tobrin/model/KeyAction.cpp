/*
 * Holds the compile-time catalogue behind the two enums KeyAction and ActionCategory, and answers
 * lookups from it. Each enum has one table whose rows stand in enum order, so a getter goes from
 * enum value to row by plain indexing, and fromRaw goes the other way by looking for a row with
 * the given raw text. Static assertions check row count and order during the build, because the
 * indexing has no check of its own. The search words live in separate arrays that the action rows
 * refer to. The data is constant, so calls need no setup and no particular order.
 */
#include "Tobrin/model/KeyAction.h"

namespace tobrin {

namespace {

// Search words of each action, lower case. The two older screen-capture actions use screenCapture's.
constexpr QStringView screenCaptureKeywords[] = { u"screenshot", u"snip", u"capture", u"grab", u"screen", u"display",
    u"printscreen", u"prntscr", u"area", u"window", u"marquee", u"full", u"fullscreen", u"full screen", u"full display",
    u"entire screen", u"entire display", u"snapshot", u"screen grab", u"recording", u"pic", u"picture" };
// Words may repeat across lists. "mute" is in four of them: this one, smartWorkFocus,
// smartMeetingMute and mute. A keyword can therefore only suggest actions; the raw value is what
// identifies one.
constexpr QStringView toggleMicMuteKeywords[] = { u"mic", u"microphone", u"mute", u"unmute", u"audio", u"input",
    u"zoom", u"meet", u"teams", u"voice", u"call", u"conference", u"silent", u"mic mute", u"mute mic", u"toggle mic" };
constexpr QStringView showActionsRingKeywords[] = { u"radial", u"ring", u"hud", u"overlay", u"wheel", u"menu", u"quick",
    u"actions ring", u"pie", u"shortcuts", u"popup", u"palette" };
// "macro" appears here and under the three "Smart:" actions and actionChain, five lists in all, so
// rewording one list leaves the other four still answering to that word.
constexpr QStringView keyboardShortcutKeywords[] = { u"shortcut", u"hotkey", u"remap", u"key", u"keystroke", u"bind",
    u"macro", u"custom", u"combination", u"press", u"keys", u"trigger" };
constexpr QStringView openApplicationKeywords[] = { u"app", u"application", u"launch", u"open", u"program", u"software",
    u"installed", u"binary", u"system app", u"tool", u"start", u"open app", u"launch app" };
constexpr QStringView openWebURLKeywords[] = { u"url", u"link", u"website", u"web", u"browser", u"http", u"https",
    u"open", u"internet", u"page", u"site", u"bookmark" };
constexpr QStringView aiAssistantKeywords[] = { u"ai", u"prompt", u"gemini", u"chatgpt", u"gpt", u"claude", u"llm",
    u"assistant", u"generate", u"summarize", u"bot", u"artificial intelligence", u"copilot", u"ask" };
constexpr QStringView smartWorkFocusKeywords[] = { u"smart", u"focus", u"dnd", u"do not disturb", u"work", u"notes",
    u"mute", u"productivity", u"macro", u"automated", u"flow" };
constexpr QStringView smartMeetingMuteKeywords[] = { u"smart", u"meeting", u"clean", u"hide", u"mute", u"call", u"zoom",
    u"meet", u"emergency", u"privacy", u"macro", u"mic" };
constexpr QStringView smartCleanDeskKeywords[]
    = { u"smart", u"desktop", u"minimize", u"tidy", u"clean", u"workspace", u"hide", u"clutter", u"macro", u"clear" };
constexpr QStringView textSnippetKeywords[] = { u"snippet", u"text", u"signature", u"paste", u"template", u"email",
    u"type", u"clipboard", u"insert", u"message", u"bio", u"canned", u"boilerplate" };
// "clipboard" is shared by five actions: textSnippet, clipboardHistory, copy, cut and paste. The
// longer phrases, such as "clipboard history" and "recent copies", are what set this action apart
// from the others.
constexpr QStringView clipboardHistoryKeywords[] = { u"clipboard", u"clipboard history", u"pasteboard", u"copy",
    u"paste", u"recent copies", u"multicopy", u"multi paste", u"history", u"snippets", u"copy paste", u"hud" };
constexpr QStringView quickAppFlipKeywords[] = { u"quick flip", u"app flip", u"switch app", u"app switcher",
    u"toggle app", u"bounce", u"jump app", u"code terminal", u"alt tab", u"app toggle", u"flip apps" };
constexpr QStringView actionChainKeywords[] = { u"action chain", u"macro", u"sequence", u"chain", u"workflow",
    u"automate", u"multi step", u"shortcut chain", u"pipeline", u"combo", u"macros" };
constexpr QStringView floatingScratchpadKeywords[] = { u"scratchpad", u"notes", u"quick notes", u"hud",
    u"floating notes", u"notepad", u"jot", u"draft", u"temporary note", u"memo", u"translucent", u"scratch pad" };
// Mirror of snapWindowRightKeywords: 12 entries each, of which three differ ("left", "left half",
// "left window" against their right-hand forms). A general word added to one side belongs in the
// other too, or the pair stops being found together.
constexpr QStringView snapWindowLeftKeywords[] = { u"window", u"snap", u"tile", u"left", u"half", u"split", u"sequoia",
    u"resize", u"organize", u"left half", u"split view", u"left window" };
constexpr QStringView snapWindowRightKeywords[] = { u"window", u"snap", u"tile", u"right", u"half", u"split",
    u"sequoia", u"resize", u"organize", u"right half", u"split view", u"right window" };
// Shares six entries with toggleFullscreenKeywords: "window", "fullscreen", "zoom", "expand",
// "full" and "full display". Since both actions can turn up for the same word, their titles and
// subtitles have to carry the difference, which is why this one says "(not full screen)".
constexpr QStringView snapWindowMaximizeKeywords[]
    = { u"window", u"maximize", u"fill", u"fullscreen", u"zoom", u"tile", u"snap", u"screen", u"expand", u"full",
          u"full display", u"full size", u"max display", u"fit screen", u"window management" };
constexpr QStringView advancedClickKeywords[]
    = { u"right click", u"secondary click", u"context menu", u"click", u"mouse" };
// Spelled "expose" without the accent, while the title in the table is "App Exposé". Without the
// plain form here, text typed without the accent would have nothing equal to it. missionControl
// also lists "expose", "spaces" and "overview".
constexpr QStringView appExposeKeywords[]
    = { u"app expose", u"expose", u"application windows", u"spaces", u"overview", u"switch", u"dock" };
// "back" is listed under previousTrack as well, so the bare word covers both page navigation and
// media playback. "navigate back" and "history back" are found only here.
constexpr QStringView backKeywords[]
    = { u"back", u"previous page", u"history back", u"navigate back", u"browser", u"finder" };
constexpr QStringView brightnessDownKeywords[] = { u"brightness", u"dim", u"darker", u"screen", u"display", u"retina",
    u"sun", u"night", u"backlight", u"illumination", u"display brightness", u"screen brightness" };
constexpr QStringView brightnessUpKeywords[] = { u"brightness", u"bright", u"screen", u"display", u"retina", u"sun",
    u"light", u"illumination", u"backlight", u"display brightness", u"screen brightness" };
constexpr QStringView calculatorKeywords[]
    = { u"calculator", u"calc", u"math", u"numbers", u"addition", u"arithmetic", u"calculate" };
constexpr QStringView closeBrowserTabKeywords[] = { u"close tab", u"tab", u"browser", u"web", u"safari", u"chrome" };
constexpr QStringView closeWindowKeywords[] = { u"close window", u"window", u"close", u"quit", u"dismiss", u"exit" };
// The key combination is written as typed words, "cmd c", because the subtitle shows it with the
// symbol ⌘, which few people would type into a search. cut, paste, undo, redo and selectAll follow
// the same pattern.
constexpr QStringView copyKeywords[] = { u"copy", u"clipboard", u"duplicate", u"cmd c", u"selection" };
constexpr QStringView cutKeywords[] = { u"cut", u"clipboard", u"remove", u"cmd x", u"selection" };
constexpr QStringView deleteKeywords[] = { u"delete", u"forward delete", u"remove", u"erase", u"del" };
// Four of the five entries are the same as in desktopRightKeywords; only "left" separates the two.
// Dropping that word would leave the two actions with no keyword to tell them apart.
constexpr QStringView desktopLeftKeywords[] = { u"desktop", u"space", u"virtual desktop", u"left", u"switch space" };
constexpr QStringView desktopRightKeywords[] = { u"desktop", u"space", u"virtual desktop", u"right", u"switch space" };
constexpr QStringView dictationKeywords[] = { u"dictation", u"voice", u"speech", u"speech to text", u"mic", u"talk",
    u"transcribe", u"microphone", u"audio input" };
constexpr QStringView doNotDisturbKeywords[]
    = { u"do not disturb", u"dnd", u"focus", u"silence", u"notifications", u"quiet", u"moon" };
constexpr QStringView finderKeywords[]
    = { u"finder", u"files", u"folder", u"directory", u"storage", u"documents", u"macintosh" };
// The shortcut is listed in three word orders, "cmd opt esc", "option command esc" and "opt cmd
// esc", since each is a different string and the subtitle holds only the symbols ⌥⌘⎋.
constexpr QStringView forceQuitKeywords[]
    = { u"force quit", u"force close", u"kill", u"terminate", u"kill app", u"close app", u"crash", u"frozen",
          u"unresponsive", u"beachball", u"beach ball", u"not responding", u"stop app", u"abort", u"end task",
          u"task manager", u"cmd opt esc", u"option command esc", u"opt cmd esc", u"escape", u"force" };
// The bare word "sleep" is here and under sleepDevice, but sleepDisplay has it only inside phrases
// such as "screen sleep". "lock display" is shared between this list and sleepDisplay.
constexpr QStringView lockScreenKeywords[] = { u"lock screen", u"lock", u"protect", u"security", u"sleep", u"privacy",
    u"lock display", u"lock mac", u"sleep screen" };
constexpr QStringView minimizeWindowKeywords[] = { u"minimize", u"dock", u"hide", u"window", u"minimize window" };
constexpr QStringView missionControlKeywords[]
    = { u"mission control", u"spaces", u"all windows", u"overview", u"expose", u"window manager", u"virtual desktop" };
// "off" is also a keyword of shutDown, so one short word covers both a harmless action and a
// drastic one. A keyword match is a reason to offer an action, not enough to choose it.
constexpr QStringView muteKeywords[] = { u"mute", u"audio", u"sound", u"volume", u"silence", u"speaker", u"quiet",
    u"off", u"mute audio", u"mute sound", u"speaker off" };
constexpr QStringView newBrowserTabKeywords[] = { u"new tab", u"tab", u"browser", u"web", u"open tab" };
constexpr QStringView newBrowserWindowKeywords[] = { u"new window", u"window", u"browser", u"web", u"open window" };
constexpr QStringView nextTrackKeywords[]
    = { u"next track", u"skip", u"forward", u"music", u"song", u"media", u"spotify", u"playback" };
constexpr QStringView notesKeywords[] = { u"notes", u"memo", u"text", u"notepad", u"jot", u"write", u"apple notes" };
constexpr QStringView pasteKeywords[] = { u"paste", u"clipboard", u"insert", u"cmd v" };
constexpr QStringView playPauseKeywords[] = { u"play", u"pause", u"playback", u"music", u"media", u"spotify",
    u"apple music", u"song", u"audio", u"toggle play" };
constexpr QStringView previousTrackKeywords[]
    = { u"previous track", u"rewind", u"back", u"music", u"song", u"media", u"spotify", u"playback" };
// "undo redo" makes the pair findable from this side: the phrase contains "undo", while
// undoKeywords has no entry that mentions redo.
constexpr QStringView redoKeywords[] = { u"redo", u"reapply", u"undo redo", u"shift cmd z" };
constexpr QStringView refreshKeywords[] = { u"refresh", u"reload", u"update", u"browser", u"page" };
// "macbook" and "computer" are shared with shutDownKeywords. The words that decide between the two
// are the verbs, such as "reboot" here and "power off" there.
constexpr QStringView restartKeywords[] = { u"restart", u"reboot", u"restart mac", u"reboot mac", u"reset",
    u"power cycle", u"re-boot", u"boot", u"macbook", u"computer", u"restart computer", u"restart macbook" };
constexpr QStringView safariKeywords[] = { u"safari", u"browser", u"apple browser", u"web", u"internet" };
constexpr QStringView selectAllKeywords[] = { u"select all", u"highlight all", u"all text", u"cmd a" };
constexpr QStringView showDesktopKeywords[]
    = { u"show desktop", u"desktop", u"reveal desktop", u"hide windows", u"clear", u"clear screen", u"spaces", u"f11" };
constexpr QStringView shutDownKeywords[] = { u"shut down", u"shutdown", u"power off", u"power", u"turn off",
    u"turn off mac", u"shut down mac", u"power down", u"halt", u"switch off", u"macbook", u"computer", u"off",
    u"shut down computer", u"shut down macbook", u"turn off computer" };
constexpr QStringView sleepDeviceKeywords[]
    = { u"sleep mac", u"sleep", u"suspend", u"standby", u"power", u"hibernate", u"sleep computer", u"shut display" };
constexpr QStringView sleepDisplayKeywords[] = { u"sleep display", u"display off", u"screen off", u"monitor off",
    u"sleep monitor", u"turn off display", u"blank", u"dim", u"display sleep", u"display", u"blackout", u"lock display",
    u"shut display", u"screen sleep" };
constexpr QStringView spotlightKeywords[]
    = { u"spotlight", u"search", u"find", u"lookup", u"query", u"magnifying", u"cmd space", u"search actions" };
constexpr QStringView systemSettingsKeywords[] = { u"system settings", u"settings", u"preferences", u"config",
    u"control panel", u"mac settings", u"options", u"setup" };
constexpr QStringView terminalKeywords[]
    = { u"terminal", u"cli", u"console", u"bash", u"zsh", u"shell", u"command line", u"developer", u"code" };
// "fullscreen", "full-screen" and "full screen" are three separate entries because they are three
// different strings; none of them contains another.
constexpr QStringView toggleFullscreenKeywords[] = { u"fullscreen", u"full-screen", u"full screen", u"full display",
    u"full", u"display", u"entire screen", u"monitor", u"max screen", u"full view", u"expand", u"window", u"space",
    u"native", u"green button", u"zoom" };
constexpr QStringView undoKeywords[] = { u"undo", u"revert", u"step back", u"cmd z" };
constexpr QStringView volumeDownKeywords[]
    = { u"volume down", u"volume", u"sound", u"audio", u"speaker", u"quieter", u"decrease volume" };
constexpr QStringView volumeUpKeywords[]
    = { u"volume up", u"volume", u"sound", u"audio", u"speaker", u"louder", u"increase volume" };
// The five native lists describe the key itself, not a task. They are worded for someone looking
// for the key's own macOS behaviour, for example "uppercase" here and "emoji" for the Globe key.
constexpr QStringView nativeCapsLockKeywords[] = { u"caps lock", u"uppercase", u"alpha", u"capital" };
constexpr QStringView nativeRightOptionKeywords[] = { u"right option", u"option", u"alt" };
constexpr QStringView nativeRightCommandKeywords[] = { u"right command", u"command", u"cmd" };
constexpr QStringView nativeFnGlobeKeywords[] = { u"globe", u"fn", u"function", u"emoji" };
// The title and subtitle show the characters § and ±, so the keywords give their spoken names,
// which can be typed on a keyboard that lacks this key.
constexpr QStringView nativeSectionKeywords[] = { u"section", u"paragraph", u"plus minus", u"iso" };
constexpr QStringView unassignedKeywords[] = { u"unassigned", u"default" };

// Rows fill this struct by position, and the four texts from rawValue to icon have the same type.
// Two of them swapped in a row would still compile and pass the assertions below, so check the
// order by eye when adding a row.
struct ActionInfo {
    // Repeats what the row's position already says. It is there so that the build can compare
    // position with enum value, and so that fromRaw can return the action of the row it finds.
    KeyAction action;
    // The action's identity as text, and the one text that has to be unique. Renaming it means
    // that text written with the old name no longer resolves through fromRaw, whereas title,
    // subtitle and icon can be changed freely.
    QStringView rawValue;
    QStringView title;
    QStringView subtitle;
    // The name of a symbol, not a path or an image. Names may repeat: "sparkles" serves both
    // aiAssistant and smartWorkFocus, and "globe" both openWebURL and nativeFnGlobe.
    QStringView icon;
    ActionCategory category;
    // Refers to one of the arrays above without owning it, so it must point at storage that lasts
    // as long as the table. It also lets rows share a list: screenCapture, screenshotArea and
    // screenshotFull all point at the same one.
    std::span<const QStringView> keywords;
};

// One row per action, in catalogue order.
constexpr ActionInfo kActions[] = {
    { KeyAction::screenCapture, u"screen_capture", u"Screen capture", u"Capture screen, window, or region",
        u"camera.viewfinder", ActionCategory::recommended, screenCaptureKeywords },
    { KeyAction::toggleMicMute, u"toggle_mic_mute", u"Mute microphone",
        u"Toggle system microphone input mute (Zoom/Meet)", u"mic.slash.fill", ActionCategory::recommended,
        toggleMicMuteKeywords },
    { KeyAction::showActionsRing, u"show_actions_ring", u"Show Actions Ring", u"Open quick radial action menu",
        u"circle.grid.cross", ActionCategory::recommended, showActionsRingKeywords },
    { KeyAction::keyboardShortcut, u"keyboard_shortcut", u"Keyboard shortcut",
        u"Custom key combos, multiple keys at a time & macros", u"command", ActionCategory::recommended,
        keyboardShortcutKeywords },
    { KeyAction::openApplication, u"open_application", u"Open application",
        u"Launch or switch to any installed application on your Mac", u"arrow.up.forward.app.fill",
        ActionCategory::recommended, openApplicationKeywords },
    { KeyAction::openWebURL, u"open_web_url", u"Open website URL", u"Instantly launch your favorite website or web app",
        u"globe", ActionCategory::recommended, openWebURLKeywords },
    { KeyAction::aiAssistant, u"ai_assistant", u"AI Assistant / Prompt",
        u"Send highlighted text to AI Assistant (Gemini/ChatGPT)", u"sparkles", ActionCategory::recommended,
        aiAssistantKeywords },
    { KeyAction::smartWorkFocus, u"smart_work_focus", u"Smart: Work Focus", u"Mute audio, activate DND & open Notes",
        u"sparkles", ActionCategory::smartActions, smartWorkFocusKeywords },
    { KeyAction::smartMeetingMute, u"smart_meeting_mute", u"Smart: Quick Mute & Clean",
        u"Mute system audio & hide all windows", u"bell.slash.fill", ActionCategory::smartActions,
        smartMeetingMuteKeywords },
    { KeyAction::smartCleanDesk, u"smart_clean_desk", u"Smart: Tidy Desktop", u"Minimize other windows & show Desktop",
        u"sparkle", ActionCategory::smartActions, smartCleanDeskKeywords },
    { KeyAction::textSnippet, u"text_snippet", u"Insert Text Snippet", u"Instantly paste saved snippet or signature",
        u"character.cursor.ibeam", ActionCategory::smartActions, textSnippetKeywords },
    { KeyAction::clipboardHistory, u"clipboard_history", u"Clipboard History",
        u"Recent copies HUD with search & 1-9 instant paste", u"doc.on.clipboard.fill", ActionCategory::smartActions,
        clipboardHistoryKeywords },
    { KeyAction::quickAppFlip, u"quick_app_flip", u"Quick-Flip Apps",
        u"Bounce instantly between two active apps with one tap", u"arrow.left.arrow.right.circle.fill",
        ActionCategory::smartActions, quickAppFlipKeywords },
    { KeyAction::actionChain, u"action_chain", u"Action Chain (Macro)",
        u"Run sequential shortcuts, delays, snippets, or URLs in one tap", u"link.circle.fill",
        ActionCategory::smartActions, actionChainKeywords },
    { KeyAction::floatingScratchpad, u"floating_scratchpad", u"Quick Scratchpad",
        u"Floating translucent HUD notepad over any app with auto-save", u"note.text.badge.plus",
        ActionCategory::smartActions, floatingScratchpadKeywords },
    { KeyAction::snapWindowLeft, u"snap_window_left", u"Snap window left", u"Tile front window to left half of screen",
        u"rectangle.lefthalf.filled", ActionCategory::windowSnapping, snapWindowLeftKeywords },
    { KeyAction::snapWindowRight, u"snap_window_right", u"Snap window right",
        u"Tile front window to right half of screen", u"rectangle.righthalf.filled", ActionCategory::windowSnapping,
        snapWindowRightKeywords },
    { KeyAction::snapWindowMaximize, u"snap_window_maximize", u"Maximize window (not full screen)",
        u"Expand front window to fill screen (not full screen)", u"arrow.up.left.and.arrow.down.right.square.fill",
        ActionCategory::windowSnapping, snapWindowMaximizeKeywords },
    { KeyAction::advancedClick, u"advanced_click", u"Advanced click", u"Simulate right click / secondary click",
        u"cursorarrow.rays", ActionCategory::otherActions, advancedClickKeywords },
    { KeyAction::appExpose, u"app_expose", u"App Exposé", u"Show windows of current app (^↓)", u"square.grid.2x2",
        ActionCategory::otherActions, appExposeKeywords },
    { KeyAction::back, u"back", u"Back", u"Navigate back in browser or Finder (⌘[)", u"arrow.backward",
        ActionCategory::otherActions, backKeywords },
    { KeyAction::brightnessDown, u"brightness_down", u"Brightness down", u"Dim built-in Retina display",
        u"sun.min.fill", ActionCategory::otherActions, brightnessDownKeywords },
    { KeyAction::brightnessUp, u"brightness_up", u"Brightness up", u"Brighten built-in Retina display", u"sun.max.fill",
        ActionCategory::otherActions, brightnessUpKeywords },
    { KeyAction::calculator, u"calculator", u"Calculator", u"Quickly launch Calculator", u"function",
        ActionCategory::otherActions, calculatorKeywords },
    { KeyAction::closeBrowserTab, u"close_browser_tab", u"Close browser tab", u"Close current tab (⌘W)",
        u"xmark.square", ActionCategory::otherActions, closeBrowserTabKeywords },
    { KeyAction::closeWindow, u"close_window", u"Close window", u"Close active window (⌘W)", u"xmark.circle",
        ActionCategory::otherActions, closeWindowKeywords },
    { KeyAction::copy, u"copy", u"Copy", u"Copy selection to clipboard (⌘C)", u"doc.on.doc",
        ActionCategory::otherActions, copyKeywords },
    { KeyAction::cut, u"cut", u"Cut", u"Cut selection (⌘X)", u"scissors", ActionCategory::otherActions, cutKeywords },
    { KeyAction::delete_, u"delete", u"Delete", u"Forward delete character", u"delete.forward",
        ActionCategory::otherActions, deleteKeywords },
    { KeyAction::desktopLeft, u"desktop_left", u"Desktop left", u"Navigate to left space (^←)", u"arrow.left.to.line",
        ActionCategory::otherActions, desktopLeftKeywords },
    { KeyAction::desktopRight, u"desktop_right", u"Desktop right", u"Navigate to right space (^→)",
        u"arrow.right.to.line", ActionCategory::otherActions, desktopRightKeywords },
    { KeyAction::dictation, u"dictation", u"Dictation", u"Start voice dictation", u"mic.fill",
        ActionCategory::otherActions, dictationKeywords },
    { KeyAction::doNotDisturb, u"do_not_disturb", u"Do not disturb", u"Toggle Focus mode / DND", u"moon.fill",
        ActionCategory::otherActions, doNotDisturbKeywords },
    { KeyAction::finder, u"finder", u"Finder", u"Open new Finder window", u"folder.fill", ActionCategory::otherActions,
        finderKeywords },
    { KeyAction::forceQuit, u"force_quit", u"Force quit", u"Force quit frontmost app or show dialog (⌥⌘⎋)",
        u"xmark.octagon.fill", ActionCategory::otherActions, forceQuitKeywords },
    { KeyAction::lockScreen, u"lock_screen", u"Lock screen", u"Instantly lock Mac screen (^⌘Q)", u"lock.fill",
        ActionCategory::otherActions, lockScreenKeywords },
    { KeyAction::minimizeWindow, u"minimize_window", u"Minimize window", u"Minimize window to Dock (⌘M)",
        u"minus.rectangle", ActionCategory::otherActions, minimizeWindowKeywords },
    { KeyAction::missionControl, u"mission_control", u"Mission Control", u"View all open application windows (^↑)",
        u"rectangle.3.group.fill", ActionCategory::otherActions, missionControlKeywords },
    { KeyAction::mute, u"mute", u"Mute audio", u"Toggle audio output mute", u"speaker.slash.fill",
        ActionCategory::otherActions, muteKeywords },
    { KeyAction::newBrowserTab, u"new_browser_tab", u"New tab", u"Open new tab in frontmost browser (⌘T)",
        u"plus.square", ActionCategory::otherActions, newBrowserTabKeywords },
    { KeyAction::newBrowserWindow, u"new_browser_window", u"New window", u"Open new browser window (⌘N)",
        u"macwindow.badge.plus", ActionCategory::otherActions, newBrowserWindowKeywords },
    { KeyAction::nextTrack, u"next_track", u"Next track", u"Skip forward to next track", u"forward.fill",
        ActionCategory::otherActions, nextTrackKeywords },
    { KeyAction::notes, u"notes", u"Notes", u"Open Apple Notes application", u"note.text", ActionCategory::otherActions,
        notesKeywords },
    { KeyAction::paste, u"paste", u"Paste", u"Paste clipboard content (⌘V)", u"doc.on.clipboard",
        ActionCategory::otherActions, pasteKeywords },
    { KeyAction::playPause, u"play_pause", u"Play / Pause", u"Toggle music/media playback", u"playpause.fill",
        ActionCategory::otherActions, playPauseKeywords },
    { KeyAction::previousTrack, u"previous_track", u"Previous track", u"Return to previous track", u"backward.fill",
        ActionCategory::otherActions, previousTrackKeywords },
    { KeyAction::redo, u"redo", u"Redo", u"Reapply undone change (⇧⌘Z)", u"arrow.uturn.forward",
        ActionCategory::otherActions, redoKeywords },
    { KeyAction::refresh, u"refresh", u"Refresh", u"Reload current page or document (⌘R)", u"arrow.clockwise",
        ActionCategory::otherActions, refreshKeywords },
    { KeyAction::restart, u"restart", u"Restart Mac", u"Safely restart your MacBook", u"restart",
        ActionCategory::otherActions, restartKeywords },
    { KeyAction::safari, u"safari", u"Safari", u"Open Apple Safari browser", u"safari.fill",
        ActionCategory::otherActions, safariKeywords },
    { KeyAction::selectAll, u"select_all", u"Select all", u"Select all items or text (⌘A)", u"checkmark.square",
        ActionCategory::otherActions, selectAllKeywords },
    { KeyAction::showDesktop, u"show_desktop", u"Show desktop", u"Move windows aside to reveal desktop",
        u"macwindow.on.rectangle", ActionCategory::otherActions, showDesktopKeywords },
    { KeyAction::shutDown, u"shut_down", u"Shut Down Mac", u"Safely power off your MacBook", u"power",
        ActionCategory::otherActions, shutDownKeywords },
    { KeyAction::sleepDevice, u"sleep_device", u"Sleep Mac", u"Put your entire Mac to sleep", u"moon.zzz.fill",
        ActionCategory::otherActions, sleepDeviceKeywords },
    { KeyAction::sleepDisplay, u"sleep_display", u"Sleep display", u"Turn display backlight off", u"display",
        ActionCategory::otherActions, sleepDisplayKeywords },
    { KeyAction::spotlight, u"spotlight", u"Spotlight search", u"Open Spotlight search bar (⌘Space)",
        u"magnifyingglass", ActionCategory::otherActions, spotlightKeywords },
    { KeyAction::systemSettings, u"system_settings", u"System Settings", u"Open macOS System Settings",
        u"gearshape.fill", ActionCategory::otherActions, systemSettingsKeywords },
    { KeyAction::terminal, u"terminal", u"Terminal", u"Open command-line Terminal", u"terminal.fill",
        ActionCategory::otherActions, terminalKeywords },
    { KeyAction::toggleFullscreen, u"toggle_fullscreen", u"Full-screen mode",
        u"Toggle native macOS full-screen Space (^⌘F)", u"arrow.up.left.and.arrow.down.right",
        ActionCategory::windowSnapping, toggleFullscreenKeywords },
    { KeyAction::undo, u"undo", u"Undo", u"Revert previous edit (⌘Z)", u"arrow.uturn.backward",
        ActionCategory::otherActions, undoKeywords },
    { KeyAction::volumeDown, u"volume_down", u"Volume down", u"Decrease speaker volume", u"speaker.wave.1.fill",
        ActionCategory::otherActions, volumeDownKeywords },
    { KeyAction::volumeUp, u"volume_up", u"Volume up", u"Increase speaker volume", u"speaker.wave.3.fill",
        ActionCategory::otherActions, volumeUpKeywords },
    { KeyAction::nativeCapsLock, u"native_caps_lock", u"Caps Lock", u"macOS default uppercase lock (toggles green LED)",
        u"capslock.fill", ActionCategory::otherActions, nativeCapsLockKeywords },
    { KeyAction::nativeRightOption, u"native_right_option", u"Right Option", u"macOS default secondary Option modifier",
        u"option", ActionCategory::otherActions, nativeRightOptionKeywords },
    { KeyAction::nativeRightCommand, u"native_right_command", u"Right Command",
        u"macOS default secondary Command modifier", u"command", ActionCategory::otherActions,
        nativeRightCommandKeywords },
    { KeyAction::nativeFnGlobe, u"native_fn_globe", u"Function / Globe",
        u"macOS default Globe action (Emoji picker or Dictation)", u"globe", ActionCategory::otherActions,
        nativeFnGlobeKeywords },
    { KeyAction::nativeSection, u"native_section", u"Section (§/±)", u"macOS default § / ± symbol typing",
        u"paragraphsign", ActionCategory::otherActions, nativeSectionKeywords },
    { KeyAction::unassigned, u"unassigned", u"Unassigned", u"Default unassigned key", u"keyboard",
        ActionCategory::otherActions, unassignedKeywords },
    { KeyAction::screenshotArea, u"screenshot_area", u"Screen capture", u"Interactive marquee capture",
        u"camera.viewfinder", ActionCategory::otherActions, screenCaptureKeywords },
    { KeyAction::screenshotFull, u"screenshot_full", u"Screen capture (Full)", u"Capture full monitor screenshot",
        u"camera.viewfinder", ActionCategory::otherActions, screenCaptureKeywords },
};

// The category counterpart of ActionInfo. It has no title field, because the raw value is used as
// the title too.
struct CategoryInfo {
    ActionCategory category;
    QStringView rawValue;
};

// The raw texts do not follow from the enumerator names: windowSnapping is "WINDOW MANAGEMENT".
// Look them up here instead of building them from the name.
constexpr CategoryInfo kCategories[] = {
    { ActionCategory::recommended, u"RECOMMENDED" },
    { ActionCategory::smartActions, u"SMART ACTIONS" },
    { ActionCategory::windowSnapping, u"WINDOW MANAGEMENT" },
    { ActionCategory::otherActions, u"OTHER ACTIONS" },
};

// A row left off the end would not disturb the order of the others, so the order check alone
// cannot notice it. Without this count, info() could index past the table for the last action.
static_assert(std::size(kActions) == kKeyActionCount);
// info() needs row n to describe the action whose value is n. If two rows changed places, every
// getter would quietly answer for the wrong action, so a new row goes at the same position as its
// enumerator.
static_assert(rowsInDeclarationOrder(kActions, &ActionInfo::action));
// The count is a literal here, unlike the action table's named constant. A new category needs its
// enumerator, its row and this number changed together.
static_assert(std::size(kCategories) == 4);
static_assert(rowsInDeclarationOrder(kCategories, &CategoryInfo::category));

// Taken from the table during the build, so the list of actions cannot drift from the rows. As a
// namespace-scope constant it lasts for the whole run, which lets the functions below hand out
// spans over it.
constexpr auto kAllActions = casesOf(kActions, &ActionInfo::action);
constexpr auto kAllCategories = casesOf(kCategories, &CategoryInfo::category);

// Indexes directly with no range check, so the argument must be a real enumerator, not a number
// cast to KeyAction. Text from outside should go through fromRaw first. Example: rows 0 to 6 are
// recommended, 7 to 14 smart and 15 to 17 snapping, so advancedClick, with value 18, reads row 18.
// The reference stays valid for the whole run.
const ActionInfo &info(KeyAction action) { return kActions[static_cast<std::size_t>(action)]; }

} // namespace

// An explicit specialization has to be declared before any code uses fromRaw with this type, and
// it belongs outside the unnamed namespace so that other sources can link to it. Text such as
// "volume_up" yields volumeUp. The result is an optional, so callers must handle text that names
// no action.
template <> std::optional<KeyAction> fromRaw<KeyAction>(QStringView text)
{
    return caseWithRawValue(kActions, &ActionInfo::action, &ActionInfo::rawValue, text);
}

// Covers the whole table, including unassigned and the two older screen-capture actions. Use
// allConfigurableActions for the shorter list. The span owns nothing and needs no freeing.
template <> std::span<const KeyAction> allCases<KeyAction>() { return kAllActions; }

// Expects the upper-case text of the category table, for example "SMART ACTIONS" for smartActions,
// not the enumerator's name.
template <> std::optional<ActionCategory> fromRaw<ActionCategory>(QStringView text)
{
    return caseWithRawValue(kCategories, &CategoryInfo::category, &CategoryInfo::rawValue, text);
}

template <> std::span<const ActionCategory> allCases<ActionCategory>() { return kAllCategories; }

// A prefix of the full list, so an action can be left out only by standing at the end of the enum
// and the table. A row inserted inside the prefix needs kConfigurableActionCount raised by one, or
// the last configurable action drops out. The count must not exceed the table size, as first()
// requires.
std::span<const KeyAction> allConfigurableActions() { return std::span(kAllActions).first(kConfigurableActionCount); }

// The inverse of fromRaw: for each action, the text returned here leads back to the same action.
// Use it, not title(), wherever the text has to be read back.
QString rawValue(KeyAction action) { return staticString(info(action).rawValue); }
// For display only, since titles are not unique: screenCapture and screenshotArea are both "Screen
// capture".
QString title(KeyAction action) { return staticString(info(action).title); }
QString subtitle(KeyAction action) { return staticString(info(action).subtitle); }
QString icon(KeyAction action) { return staticString(info(action).icon); }
// Rows of one category are not all adjacent: toggleFullscreen is windowSnapping but stands between
// terminal and undo, which are otherActions. Group actions by asking for each one's category, not
// by cutting the list into ranges.
ActionCategory category(KeyAction action) { return info(action).category; }

// Builds a new list on each call, in table order, so a caller may change its copy without touching
// the catalogue. For undo it returns four strings: "undo", "revert", "step back" and "cmd z".
QStringList keywords(KeyAction action)
{
    QStringList words;
    // The span counts in an unsigned type and Qt's containers in the signed qsizetype, hence the
    // cast. Reserving the exact count up front means the loop does not have to grow the list.
    words.reserve(static_cast<qsizetype>(info(action).keywords.size()));
    for (QStringView word : info(action).keywords)
        words.append(staticString(word));
    return words;
}

// Indexes by enum value just as info() does, with the same demand for a real enumerator; the two
// category assertions above keep the rows lined up. smartActions has value 1 and so reads "SMART
// ACTIONS".
QString rawValue(ActionCategory category)
{
    return staticString(kCategories[static_cast<std::size_t>(category)].rawValue);
}

// The heading and the identifier are the same string. Rewording a heading in the table therefore
// also changes what fromRaw accepts; to change only the displayed text, give CategoryInfo a
// separate title field first.
QString title(ActionCategory category) { return rawValue(category); }

} // namespace tobrin
