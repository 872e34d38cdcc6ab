#include "config/data_search.h"

#include <algorithm>
#include <cstdlib>
#include <system_error>

#include "data/manifest.h"
#include "platform/files/path_text.h"
#include "platform/system/printable.h"
#include "platform/system/process.h"

// Set by the build: where the data is installed, the way from the installed
// program to it, and the way from the program in the build tree to the data
// there. Relative ways keep build paths out of the program.
#ifndef ORQ_INSTALLED_DATA_DIR
#define ORQ_INSTALLED_DATA_DIR "/usr/local/share/games/orq"
#endif
#ifndef ORQ_DATA_DIR_FROM_PROGRAM
#define ORQ_DATA_DIR_FROM_PROGRAM "../share/games/orq"
#endif
#ifndef ORQ_BUILD_DATA_DIR_FROM_PROGRAM
#define ORQ_BUILD_DATA_DIR_FROM_PROGRAM "data"
#endif

namespace fs = std::filesystem;

fs::path DataSearchInputs::installedDataFolder() { return ORQ_INSTALLED_DATA_DIR; }

std::vector<DataPlace> dataPlaces(const DataSearchInputs& in) {
    std::vector<DataPlace> places;
    if (!in.option.empty()) {
        places.push_back({"--data", pathFromText(in.option)});
    } else if (!in.environment.empty()) {
        places.push_back({"ORQ_DATA_DIR", pathFromText(in.environment)});
    }
    // A build that installs nowhere (Windows: the program runs from where it
    // was unpacked) has no installed folder, and may keep its data beside
    // the program as the build tree does: each folder is named once.
    const auto add = [&places](const char* what, const fs::path& folder) {
        if (folder.empty()) return;
        if (std::any_of(places.begin(), places.end(), [&](const DataPlace& p) { return p.folder == folder; })) return;
        places.push_back({what, folder});
    };
    places.push_back({"the working folder", in.workingFolder});
    add("the installed data folder", in.installedFolder);
    if (!in.executable.empty()) {
        const fs::path programFolder = in.executable.parent_path();
        add("beside the program", (programFolder / ORQ_DATA_DIR_FROM_PROGRAM).lexically_normal());
        add("the build's data folder", (programFolder / ORQ_BUILD_DATA_DIR_FROM_PROGRAM).lexically_normal());
    }
    return places;
}

bool holdsGameData(const fs::path& folder) {
    std::error_code ec;
    for (const DataFile& file : kDataFiles) {
        // With the error code overload, a folder that cannot be looked into counts as one without
        // the file instead of throwing.
        if (fs::is_regular_file(folder / file.name, ec)) return true;
    }
    return false;
}

std::optional<fs::path> findGameData(const std::vector<DataPlace>& places) {
    for (const DataPlace& place : places) {
        // An empty folder is skipped, since joining a file name to it would give a path relative
        // to the working folder and so test that one under the wrong label. The working folder is
        // empty when current_path fails.
        if (!place.folder.empty() && holdsGameData(place.folder)) return place.folder;
    }
    return std::nullopt;
}

std::string dataNotFoundMessage(const std::vector<DataPlace>& places) {
    std::string text = "The game's pictures, sounds and music were not found. Looked in:\n";
    for (const DataPlace& place : places) text += "  " + printable(pathText(place.folder)) + " (" + place.what + ")\n";
    text += "Start it with --data DIR, or set ORQ_DATA_DIR, to name the folder that holds them.";
    return text;
}

std::string dataOptionProblem(const fs::path& folder) {
    std::error_code ec;
    const std::string name = "--data " + printable(pathText(folder));
    if (!fs::exists(folder, ec)) return name + ": there is no such folder";
    if (!fs::is_directory(folder, ec)) return name + ": not a folder";
    if (holdsGameData(folder)) return "";
    return name + ": the folder holds none of the game's " + std::to_string(kDataFiles.size()) +
           " pictures, sounds and tracks (" + kDataFiles.front().name + " and the others)";
}

DataSearchOutcome enterGameData(const std::string& option) {
    DataSearchInputs in;
    in.option = option;
    if (const char* env = std::getenv("ORQ_DATA_DIR")) in.environment = env;
    std::error_code ec;
    in.workingFolder = fs::current_path(ec);
    in.executable = runningProgram();

    DataSearchOutcome outcome;
    if (!option.empty()) {
        // Asked for by name: another folder's data would not be what was asked.
        outcome.error = dataOptionProblem(option);
        if (!outcome.error.empty()) {
            outcome.optionRefused = true;
            return outcome;
        }
    }
    const std::vector<DataPlace> places = dataPlaces(in);
    const std::optional<fs::path> found = findGameData(places);
    if (!found) {
        outcome.error = dataNotFoundMessage(places);
        return outcome;
    }
    fs::current_path(*found, ec);
    if (ec) {
        outcome.error = "Cannot enter the data folder " + pathText(*found) + ": " + ec.message();
        return outcome;
    }
    outcome.entered = true;
    const DataPlace& first = places.front();
    const bool named = !in.option.empty() || !in.environment.empty();
    if (named && first.folder != *found) {
        outcome.notice = printable(pathText(first.folder)) + " (" + first.what +
                         ") holds none of the game's files; using " + printable(pathText(*found));
    }
    return outcome;
}
