/*
 * Builds the five built-in profiles, each on the first call of its function, and hands out the
 * same object by reference from then on. The preset list holds copies of them.
 */
#include "Tobrin/model/AppProfile.h"

using namespace Qt::Literals::StringLiterals;

namespace tobrin {

AppProfile::AppProfile(QString id, QString name, std::optional<QString> bundleIdentifier, QString iconName)
    : m_id(std::move(id))
    , m_name(std::move(name))
    , m_bundleIdentifier(std::move(bundleIdentifier))
    , m_iconName(std::move(iconName))
{
}

const AppProfile &AppProfile::global()
{
    static const AppProfile profile(u"global"_s, u"All Applications"_s, std::nullopt, u"globe"_s);
    return profile;
}

const AppProfile &AppProfile::safari()
{
    static const AppProfile profile(u"safari"_s, u"Safari"_s, u"com.apple.Safari"_s, u"safari.fill"_s);
    return profile;
}

const AppProfile &AppProfile::xcode()
{
    static const AppProfile profile(u"xcode"_s, u"Xcode"_s, u"com.apple.dt.Xcode"_s, u"hammer.fill"_s);
    return profile;
}

const AppProfile &AppProfile::terminal()
{
    static const AppProfile profile(u"terminal"_s, u"Terminal"_s, u"com.apple.Terminal"_s, u"terminal.fill"_s);
    return profile;
}

const AppProfile &AppProfile::finder()
{
    static const AppProfile profile(u"finder"_s, u"Finder"_s, u"com.apple.finder"_s, u"folder.fill"_s);
    return profile;
}

const QList<AppProfile> &AppProfile::presets()
{
    // Calling the functions, rather than reading five globals, has each profile built before it is
    // copied, whichever is asked for first.
    static const QList<AppProfile> all { global(), safari(), xcode(), terminal(), finder() };
    return all;
}

size_t qHash(const AppProfile &profile, size_t seed) noexcept
{
    // An absent bundle identifier goes in as false and an empty string, an empty one as true and
    // an empty string: the two compare unequal, so they are hashed from different values.
    return qHashMulti(seed, profile.id(), profile.name(), profile.bundleIdentifier().has_value(),
        profile.bundleIdentifier().value_or(QString()), profile.iconName());
}

} // namespace tobrin
