#include "Tobrin/model/Settings.h"

#include <gtest/gtest.h>

#include <set>

using namespace tobrin;

namespace {

// Two settings under one key would read each other's values.
TEST(Settings, EveryKeyStandsOnceInTheTable)
{
    std::set<QString> keys;
    for (const SettingInfo &info : kAllSettings)
        EXPECT_TRUE(keys.insert(info.key.toString()).second) << info.key.toString().toStdString();
}

} // namespace
