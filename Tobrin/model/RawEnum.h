#pragma once

#include <QStringView>

#include <optional>
#include <span>

namespace tobrin {

// Every enumeration with a stored text form specialises these two: the case whose raw value equals the
// text exactly (no case folding), and all cases in declaration order.
template <class T>
std::optional<T> fromRaw(QStringView text);

template <class T>
std::span<const T> allCases();

} // namespace tobrin
