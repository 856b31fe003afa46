#pragma once

#include <QStringList>
#include <QStringView>

// Symbols are named by their system names ("gearshape.fill"); those names are what presenters hand out and dumps
// report. Each known name stands for one glyph of the Material Icons font; any other name is drawn with the
// fallback glyph.
namespace tobrin::symbols {

// The glyph drawn for a name the table lacks: a question mark in a circle.
inline constexpr char32_t kFallbackCodepoint = 0xe8fd;

// The family of the icon font and where Debian installs it.
inline constexpr QStringView kFontFamily = u"Material Icons";
inline constexpr QStringView kFontPath
    = u"/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf";

bool isKnown(QStringView name);
// The glyph of the icon font for the name, or the fallback glyph.
char32_t materialCodepoint(QStringView name);
// Every name the table knows, sorted.
QStringList knownNames();

} // namespace tobrin::symbols
