#include "config/data_search.h"

#include <cstdlib>
#include <system_error>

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

const std::vector<std::string>& gameDataFiles() {
    static const std::vector<std::string> files = {
        // pictures
        "bg01.bmp", "tama3.bmp", "jikiimage.bmp", "zako1_changedsize.bmp", "zako2_changedsize.bmp",
        "zako3_changedsize.bmp", "zako4_changedsize.bmp", "zako5_changedsize.bmp", "zako6_changedsize.bmp",
        "zako9_changedsize.bmp", "zako10_changedsize.bmp", "zako11_changedsize.bmp", "zako12_changedsize.bmp",
        "zako13_changedsize.bmp", "zako14_changedsize.bmp", "zako8_changedsize.bmp", "Tobiru1.bmp", "Basutabu.bmp",
        "OP.bmp", "staffroll.bmp", "push.bmp", "Exp1.bmp", "Exp2.bmp", "Exp3.bmp", "Exp4.bmp",
        // sound effects
        "sample.wav", "jikifire.wav", "jikisi.wav", "zakohit.wav", "zakosi.wav", "bosssi.wav", "tobiru.wav", "bus.wav",
        // music
        "crystal_r.mid", "db.mid", "Ravin'_U.mid", "samurai.mid", "sigh3.mid", "prophesy.mid", "BetheWind.mid",
        "brave.mid", "int01.mid", "2.mid", "battle2.mid", "P-07.mid", "ENDING.mid"};
    return files;
}

fs::path DataSearchInputs::installedDataFolder() { return ORQ_INSTALLED_DATA_DIR; }

std::vector<DataPlace> dataPlaces(const DataSearchInputs& in) {
    std::vector<DataPlace> places;
    if (!in.option.empty()) {
        places.push_back({"--data", in.option});
    } else if (!in.environment.empty()) {
        places.push_back({"ORQ_DATA_DIR", in.environment});
    }
    places.push_back({"the working folder", in.workingFolder});
    places.push_back({"the installed data folder", in.installedFolder});
    if (!in.executable.empty()) {
        const fs::path programFolder = in.executable.parent_path();
        places.push_back({"beside the program", (programFolder / ORQ_DATA_DIR_FROM_PROGRAM).lexically_normal()});
        places.push_back({"the build's data folder", (programFolder / ORQ_BUILD_DATA_DIR_FROM_PROGRAM).lexically_normal()});
    }
    return places;
}

bool holdsGameData(const fs::path& folder) {
    std::error_code ec;
    for (const std::string& file : gameDataFiles()) {
        if (fs::is_regular_file(folder / file, ec)) return true;
    }
    return false;
}

std::optional<fs::path> findGameData(const std::vector<DataPlace>& places) {
    for (const DataPlace& place : places) {
        if (!place.folder.empty() && holdsGameData(place.folder)) return place.folder;
    }
    return std::nullopt;
}

std::string dataNotFoundMessage(const std::vector<DataPlace>& places) {
    std::string text = "The game's pictures, sounds and music were not found. Looked in:\n";
    for (const DataPlace& place : places) text += "  " + place.folder.string() + " (" + place.what + ")\n";
    text += "Start it with --data DIR, or set ORQ_DATA_DIR, to name the folder that holds them.";
    return text;
}

DataSearchOutcome enterGameData(const std::string& option) {
    DataSearchInputs in;
    in.option = option;
    if (const char* env = std::getenv("ORQ_DATA_DIR")) in.environment = env;
    std::error_code ec;
    in.workingFolder = fs::current_path(ec);
    in.executable = fs::read_symlink("/proc/self/exe", ec);
    if (ec) in.executable.clear();

    DataSearchOutcome outcome;
    const std::vector<DataPlace> places = dataPlaces(in);
    const std::optional<fs::path> found = findGameData(places);
    if (!found) {
        outcome.error = dataNotFoundMessage(places);
        return outcome;
    }
    fs::current_path(*found, ec);
    if (ec) {
        outcome.error = "Cannot enter the data folder " + found->string() + ": " + ec.message();
        return outcome;
    }
    outcome.entered = true;
    const DataPlace& first = places.front();
    const bool named = !in.option.empty() || !in.environment.empty();
    if (named && first.folder != *found) {
        outcome.notice = first.folder.string() + " (" + first.what + ") holds none of the game's files; using " +
                         found->string();
    }
    return outcome;
}
