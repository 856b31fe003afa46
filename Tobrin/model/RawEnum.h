#pragma once

#include <QString>
#include <QStringView>

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <span>

namespace tobrin {

// Every enumeration with a stored text form specialises these two: the case whose raw value equals the
// text exactly (no case folding), and all cases in declaration order.
template <class T> std::optional<T> fromRaw(QStringView text);

template <class T> std::span<const T> allCases();

// Helpers for the constant table behind each enumeration: one row per case, in declaration order.

// True when row i describes case i, so the table can be indexed by the case. caseOf is a member pointer
// (&Row::key) or a function of the row.
template <class Row, std::size_t N, class CaseOf>
constexpr bool rowsInDeclarationOrder(const Row (&rows)[N], CaseOf caseOf)
{
    for (std::size_t i = 0; i < N; ++i) {
        if (static_cast<std::size_t>(std::invoke(caseOf, rows[i])) != i)
            return false;
    }
    return true;
}

// The cases of the rows, in row order: the storage behind allCases.
template <class Row, std::size_t N, class T> constexpr std::array<T, N> casesOf(const Row (&rows)[N], T Row::*caseOf)
{
    std::array<T, N> cases {};
    for (std::size_t i = 0; i < N; ++i)
        cases[i] = rows[i].*caseOf;
    return cases;
}

// The case of the row whose raw value equals the text exactly, or none.
template <class Row, std::size_t N, class T>
constexpr std::optional<T> caseWithRawValue(
    const Row (&rows)[N], T Row::*caseOf, QStringView Row::*rawValueOf, QStringView text)
{
    for (const Row &row : rows) {
        if (row.*rawValueOf == text)
            return row.*caseOf;
    }
    return std::nullopt;
}

// A QString over text that lives for the whole run (a literal in a constant table), made without copying.
inline QString staticString(QStringView text) { return QString::fromRawData(text.data(), text.size()); }

} // namespace tobrin
