/*
 * Converts a login item status to its text and back through one table indexed by the enum's value.
 */
#include "Tobrin/platform/LoginItems.h"

#include <array>

namespace tobrin {

namespace {

// In the order of Status: a value added there needs its name at the same position.
constexpr std::array<QStringView, 4> kStatusNames { u"notRegistered", u"enabled", u"requiresApproval", u"notFound" };

} // namespace

QString rawValue(LoginItems::Status status) { return kStatusNames[static_cast<std::size_t>(status)].toString(); }

std::optional<LoginItems::Status> loginItemStatusFromRaw(const QString &text)
{
    for (std::size_t i = 0; i < kStatusNames.size(); ++i) {
        if (kStatusNames[i] == text)
            return static_cast<LoginItems::Status>(i);
    }
    return std::nullopt;
}

} // namespace tobrin
