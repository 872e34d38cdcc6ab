/*
 * Holds the README's settings table, the man page source and the help text against settingRows(),
 * so that a row without its documentation fails. The texts are searched for plain substrings. The
 * check runs one way: a documented key that has no row goes unnoticed.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "config/command_line.h"
#include "config/setting_rows.h"

namespace {

// The README's settings table and the man page keep to the settings' rows:
// every key with its default, every option.
std::string fileText(const std::string& path) {
    // A file that cannot be opened gives an empty string, so the searches in it fail rather than
    // this function.
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(SettingRows, TheReadmeTableAndTheManPageFollowThem) {
    const std::string readme = fileText(std::string(ORQ_SOURCE_DIR) + "/README.md");
    const std::string man = fileText(std::string(ORQ_SOURCE_DIR) + "/packaging/orq.6.in");
    const auto tableAt = readme.find("| key | default | option | |");
    ASSERT_NE(tableAt, std::string::npos);
    // The table ends at the first blank line; without one, substr stops at the end of the file.
    const std::string table = readme.substr(tableAt, readme.find("\n\n", tableAt) - tableAt);
    const Settings defaults;
    for (const SettingRow& row : settingRows()) {
        // The backquotes keep a key from matching inside a longer one.
        const std::string key = "`" + std::string(row.key) + "`";
        const auto line = table.find(key);
        EXPECT_NE(line, std::string::npos) << row.key << " is not in the README's settings table";
        // EXPECT does not end the test, and substr would throw on npos.
        if (line == std::string::npos) continue;
        const std::string text = table.substr(line, table.find('\n', line) - line);
        const std::string value = settingText(defaults, row.key);
        // The key lists give their first key; the others their default whole.
        if (row.kind != SettingKind::KeyList && !value.empty()) {
            EXPECT_NE(text.find("`" + value + "`"), std::string::npos) << row.key << ": " << text;
        }
        EXPECT_NE(man.find(std::string(row.key)), std::string::npos) << row.key << " is not in the man page";
        if (row.option.empty()) continue;
        // Walks the alternatives between bars and drops any argument: "--x N|--y" gives "--x",
        // then "--y".
        for (std::string_view option = row.option;;) {
            const auto bar = option.find('|');
            std::string name(option.substr(0, std::min(bar, option.find(' '))));
            std::string escaped;
            // The man page source writes a hyphen as \-, so "--x" is looked for as "\-\-x".
            for (char c : name) escaped += c == '-' ? std::string("\\-") : std::string(1, c);
            EXPECT_NE(man.find(escaped), std::string::npos) << name << " is not in the man page";
            // No closing backquote, since an argument may follow the name.
            EXPECT_NE(readme.find("`" + name), std::string::npos) << name << " is not in the README";
            if (bar == std::string_view::npos) break;
            option.remove_prefix(bar + 1);
        }
    }
}

// Every option a row names is in --help, with its help line.
TEST(SettingRows, EveryOptionIsInTheHelp) {
    const std::string usage = usageText();
    for (const SettingRow& row : settingRows()) {
        if (row.option.empty()) continue;
        // The first alternative is enough here, but with its argument if it has one.
        EXPECT_NE(usage.find(std::string(row.option.substr(0, row.option.find('|')))), std::string::npos) << row.option;
        EXPECT_NE(usage.find(std::string(row.help.substr(0, row.help.find('|')))), std::string::npos) << row.help;
    }
}

}  // namespace
