#pragma once

#include "Tobrin/platform/UserFolders.h"

namespace tobrin::desktop {

// The user's folders as the desktop environment names them.
class DesktopUserFolders : public UserFolders {
public:
    std::optional<QString> desktop() const override;
    bool exists(const QString &path) const override;
    QString home() const override;
};

} // namespace tobrin::desktop
