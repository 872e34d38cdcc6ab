#include "config/overrides.h"

#include "config/setting_rows.h"

Settings withOverrides(Settings s, const CommandLine& o) {
    // Each was read as the file reads it when the command line was taken.
    for (const CommandLine::SettingValue& setting : o.settings) applySetting(s, setting.key, setting.value);
    return s;
}
