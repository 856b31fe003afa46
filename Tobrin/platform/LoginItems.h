#pragma once

#include <QString>

#include <cstdint>
#include <optional>

namespace tobrin {

// The system's open-at-login registration of the program itself.
class LoginItems {
public:
    enum class Status : std::uint8_t { notRegistered, enabled, requiresApproval, notFound };

    virtual ~LoginItems() = default;

    // The registration as the system holds it now.
    virtual Status status() const = 0;
    // Registers the program to open at login; nothing on success, else the failure's description.
    virtual std::optional<QString> registerMainApp() = 0;
    // Removes the registration; nothing on success, else the failure's description.
    virtual std::optional<QString> unregisterMainApp() = 0;
};

// "notRegistered", "enabled", "requiresApproval" or "notFound".
QString rawValue(LoginItems::Status status);
std::optional<LoginItems::Status> loginItemStatusFromRaw(const QString &text);

} // namespace tobrin
