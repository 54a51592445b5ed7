/*
 * Checks how a device name is chosen from machine-info text and a host name. The table feeds both
 * strings to deviceNameFrom, so its rows do not depend on the computer that runs them. The last
 * test calls deviceName on the real machine, where the only thing sure is that the name is not
 * empty.
 */
#include "platform/system_info.h"

#include <gtest/gtest.h>

namespace {

TEST(DeviceNameTest, PrettyHostNameFirstThenHostNameThenLinux)
{
    // Blank counts as missing at both steps: a pretty name of three spaces yields to
    // "ann-desktop", and a host name of two spaces yields to "Linux".
    const struct {
        const char* machineInfo;
        const char* hostName;
        const char* expected;
    } cases[] = {
        {"PRETTY_HOSTNAME=\"Ann's Laptop\"\nCHASSIS=laptop\n", "ann-x1", "Ann's Laptop"},
        {"PRETTY_HOSTNAME='Studio \"B\"'\n", "studio", "Studio \"B\""},
        {"PRETTY_HOSTNAME=Workshop\\ PC\n", "w", "Workshop PC"},
        {"PRETTY_HOSTNAME=\"Caf\xc3\xa9 \\\"Noir\\\"\"", "cafe", "Caf\xc3\xa9 \"Noir\""},
        {"  PRETTY_HOSTNAME=\"Indented\"  \n", "h", "Indented"},
        {"CHASSIS=desktop\n", "ann-desktop", "ann-desktop"},
        {"PRETTY_HOSTNAME=\"\"\n", "ann-desktop", "ann-desktop"},
        {"PRETTY_HOSTNAME=\"   \"\n", "ann-desktop", "ann-desktop"},
        {"", "", "Linux"},
        {"# PRETTY_HOSTNAME=\"Commented\"\n", "  ", "Linux"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.machineInfo);
        EXPECT_EQ(deviceNameFrom(c.machineInfo, QString::fromUtf8(c.hostName)).toStdString(), c.expected);
    }
}

TEST(DeviceNameTest, ThisComputerHasAName)
{
    EXPECT_FALSE(deviceName().isEmpty());
}

}  // namespace
