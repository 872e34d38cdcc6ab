// Finding the folder that holds the game's data, against scratch folders.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>

#include "config/data_search.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// The order matters: the values index kPlaceNames, and inputs() makes a folder for each value from
// Option up to but not including None, so None has to stay last.
enum Place { Option, Environment, Working, Installed, Beside, Build, None };
const char* const kPlaceNames[] = {"option", "environment", "working", "installed", "beside", "build", "none"};

struct SearchCase {
    const char* name;
    bool optionGiven;
    bool environmentGiven;
    std::set<Place> holding;  // the places that hold a data file
    Place expected;
};

// GoogleTest finds this overload by argument type and prints the case's name instead of its raw
// bytes.
void PrintTo(const SearchCase& c, std::ostream* os) { *os << c.name; }

// A scratch tree with one folder per place; the program sits in prefix/games
// with its installed data in prefix/share/games/orq, and a build's data right
// beside it.
struct Places {
    TempDir root;
    // inputs() hands over no path for Beside or Build. The search has to work them out from the
    // executable's path, and the two fixed paths here are what it is expected to reach.
    fs::path folder(Place p) const {
        if (p == Beside) return root.path / "prefix/share/games/orq";
        if (p == Build) return root.path / "prefix/games/data";
        return root.path / kPlaceNames[p];
    }
    DataSearchInputs inputs(const SearchCase& c) const {
        // All six folders exist in each case, so a place without data is an empty folder, not a
        // missing one.
        for (int p = Option; p < None; ++p) fs::create_directories(folder(Place(p)));
        fs::create_directories(root.path / "prefix/games");
        DataSearchInputs in;
        // Without the flag the field keeps its default, which separates "not given" from "given,
        // but without data".
        if (c.optionGiven) in.option = folder(Option).string();
        if (c.environmentGiven) in.environment = folder(Environment).string();
        in.workingFolder = folder(Working);
        in.installedFolder = folder(Installed);
        in.executable = root.path / "prefix/games/orq";
        return in;
    }
};

class DataSearch : public ::testing::TestWithParam<SearchCase> {};

TEST_P(DataSearch, TakesTheFirstPlaceThatHoldsTheData) {
    const SearchCase& c = GetParam();
    Places places;
    const DataSearchInputs in = places.inputs(c);
    // One file is enough: a folder with others missing still plays.
    for (Place p : c.holding) std::ofstream(places.folder(p) / "bus.wav") << "x";

    const std::vector<DataPlace> tried = dataPlaces(in);
    const auto found = findGameData(tried);
    if (c.expected == None) {
        EXPECT_FALSE(found.has_value());
    } else {
        ASSERT_TRUE(found.has_value());
        // The search may spell the folder differently, so both sides are compared as resolved
        // paths.
        EXPECT_EQ(fs::weakly_canonical(*found), fs::weakly_canonical(places.folder(c.expected)));
    }
}

// In OptionHidesTheEnvironment the option's folder is empty and the environment's holds data, yet
// Installed is expected: a given option takes the environment out of the search instead of merely
// ranking above it.
const SearchCase kSearchCases[] = {
    {"OptionBeatsEverything", true, true, {Option, Environment, Working, Installed, Beside, Build}, Option},
    {"EnvironmentWithoutOption", false, true, {Environment, Working, Installed}, Environment},
    {"OptionHidesTheEnvironment", true, true, {Environment, Installed}, Installed},
    {"EmptyOptionFolderFallsThrough", true, false, {Working, Build}, Working},
    {"WorkingFolder", false, false, {Working, Installed, Build}, Working},
    {"InstalledFolder", false, false, {Installed, Beside, Build}, Installed},
    {"BesideTheProgram", false, false, {Beside, Build}, Beside},
    {"BuildTree", false, false, {Build}, Build},
    {"NoneHoldsTheData", true, true, {}, None},
};

INSTANTIATE_TEST_SUITE_P(Places, DataSearch, ::testing::ValuesIn(kSearchCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DataSearch, ErrorNamesEveryPlaceTried) {
    Places places;
    const std::vector<DataPlace> tried = dataPlaces(places.inputs({"", true, false, {}, None}));
    ASSERT_EQ(tried.size(), 5u);  // the environment is not read when the option is given
    const std::string message = dataNotFoundMessage(tried);
    for (Place p : {Option, Working, Installed, Beside, Build}) {
        EXPECT_NE(message.find(places.folder(p).lexically_normal().string()), std::string::npos) << kPlaceNames[p];
    }
    EXPECT_EQ(message.find(places.folder(Environment).string()), std::string::npos);
}

TEST(DataSearch, AFolderOnlyNamedLikeADataFileDoesNotCount) {
    TempDir dir;
    fs::create_directory(dir.path / "OP.bmp");
    // The name matches but the entry is a folder, so only its kind can rule it out. A folder that
    // does not exist must also give false, not an exception.
    EXPECT_FALSE(holdsGameData(dir.path));
    EXPECT_FALSE(holdsGameData(dir.path / "missing"));
}

TEST(DataSearch, EntersTheFolderItFinds) {
    TempDir data;
    data.write("OP.bmp", "x");
    // The working folder belongs to the whole process. It is put back before the first assertion,
    // because a failing ASSERT returns at once and would leave later tests in the scratch folder.
    const fs::path before = fs::current_path();
    const DataSearchOutcome outcome = enterGameData(data.path.string());
    const fs::path now = fs::current_path();
    fs::current_path(before);
    ASSERT_TRUE(outcome.entered) << outcome.error;
    EXPECT_EQ(outcome.notice, "");
    EXPECT_EQ(fs::canonical(now), fs::canonical(data.path));
}

}  // namespace
