/*
 * Checks the folder userFolder() answers for settings and for data against a table of
 * environments. Each case sets the two XDG variables and HOME in this process and then asks. The
 * fixture saves all three before a case and puts them back afterwards, so no case leaves its
 * environment to the next test.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "platform/files/user_folders.h"

namespace {

struct FolderCase {
    const char* name;
    UserFolder which;
    const char* xdg;   // XDG_CONFIG_HOME or XDG_DATA_HOME; nullptr: unset
    const char* home;  // nullptr: unset
    std::string expected;
};

void PrintTo(const FolderCase& c, std::ostream* os) { *os << c.name; }

class UserFolders : public ::testing::TestWithParam<FolderCase> {
protected:
    void SetUp() override {
        for (const char* name : kVariables) save(name);
    }
    void TearDown() override {
        // A variable that was unset is removed again rather than left empty, which is why had is
        // kept beside the value.
        for (auto& [name, saved] : saved_) set(name, saved.had ? saved.value.c_str() : nullptr);
    }
    // A null value removes the variable while "" sets it to empty: config_unset and config_empty
    // differ only in this.
    static void set(const char* name, const char* value) {
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }

private:
    static constexpr const char* kVariables[] = {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "HOME"};
    struct Saved {
        bool had = false;
        std::string value;
    };
    void save(const char* name) {
        const char* v = std::getenv(name);
        // The text is copied, since a later setenv() or unsetenv() may invalidate what getenv()
        // returned.
        saved_.push_back({name, {v != nullptr, v ? v : ""}});
    }
    std::vector<std::pair<const char*, Saved>> saved_;
};

TEST_P(UserFolders, FollowXdg) {
    const FolderCase& c = GetParam();
    const bool config = c.which == UserFolder::Config;
    set(config ? "XDG_CONFIG_HOME" : "XDG_DATA_HOME", c.xdg);
    // The other kind's variable must not count.
    set(config ? "XDG_DATA_HOME" : "XDG_CONFIG_HOME", "/other");
    set("HOME", c.home);
    EXPECT_EQ(userFolder(c.which).string(), c.expected);
}

// With no XDG_DATA_HOME and HOME = home/p there is no absolute path to build on, so the expected
// answer is an empty path, not one under the working folder.
INSTANTIATE_TEST_SUITE_P(
    Table, UserFolders,
    ::testing::Values(
        FolderCase{"config_xdg", UserFolder::Config, "/cfg", "/home/p", "/cfg/orq"},
        FolderCase{"config_unset", UserFolder::Config, nullptr, "/home/p", "/home/p/.config/orq"},
        FolderCase{"config_empty", UserFolder::Config, "", "/home/p", "/home/p/.config/orq"},
        FolderCase{"config_relative_is_ignored", UserFolder::Config, "cfg", "/home/p", "/home/p/.config/orq"},
        FolderCase{"data_xdg", UserFolder::Data, "/d", "/home/p", "/d/orq"},
        FolderCase{"data_unset", UserFolder::Data, nullptr, "/home/p", "/home/p/.local/share/orq"},
        FolderCase{"data_relative_is_ignored", UserFolder::Data, "d", "/home/p", "/home/p/.local/share/orq"},
        FolderCase{"relative_home_is_ignored", UserFolder::Data, nullptr, "home/p", ""},
        FolderCase{"nothing", UserFolder::Config, nullptr, nullptr, ""}));

}  // namespace
