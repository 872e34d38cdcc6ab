#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// The game reads its pictures, sounds and music by bare name from its working
// folder. Before it starts, the folder that holds them is looked for in a
// fixed order and made the working folder.

// One place where the data may be.
struct DataPlace {
    std::string what;  // how the place was found, for the error message
    std::filesystem::path folder;
};

// What the search starts from; the default installed folder is the one this
// build installs to.
struct DataSearchInputs {
    std::string option;       // --data DIR, empty when not given
    std::string environment;  // ORQ_DATA_DIR, empty when unset
    std::filesystem::path workingFolder;
    std::filesystem::path installedFolder = installedDataFolder();
    std::filesystem::path executable;  // the running program; empty when unknown

    static std::filesystem::path installedDataFolder();
};

// The places in the order they are tried: --data (or else ORQ_DATA_DIR), the
// working folder, the installed data folder, the data folder beside the
// program's installed place, and the data folder right beside the program,
// where the build tree keeps it.
std::vector<DataPlace> dataPlaces(const DataSearchInputs& inputs);

// A folder holds the game's data when at least one of its files (the data
// manifest's, data/manifest.h) is there: a
// folder with a file or two missing still plays, without the missing ones.
bool holdsGameData(const std::filesystem::path& folder);

// The first place that holds the data, or none.
std::optional<std::filesystem::path> findGameData(const std::vector<DataPlace>& places);

// The error for when no place holds the data: names every place tried.
std::string dataNotFoundMessage(const std::vector<DataPlace>& places);
// The error for a --data folder that does not hold the data, saying what is
// missing there; "" when it holds the data.
std::string dataOptionProblem(const std::filesystem::path& folder);

// What the search for the running program came to.
struct DataSearchOutcome {
    bool entered = false;
    bool optionRefused = false;  // --data named a folder without the data: a usage error
    std::string error;           // when nothing was entered: every place tried
    std::string notice;          // the folder asked for by name held no data, and another was taken
};

// The search for the running program: reads ORQ_DATA_DIR, the working folder
// and the program's own path, and enters the folder it finds. A folder named
// with --data is the only one tried: when it does not hold the data the
// error says what is missing. On failure the working folder is left alone.
DataSearchOutcome enterGameData(const std::string& option);
