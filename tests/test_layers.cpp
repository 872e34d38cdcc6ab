/*
 * Tries the include check on small made-up source trees. Each row of the table becomes a temporary
 * root holding one source file with one include; CMake then runs the check script over that root,
 * and its exit status is compared with the verdict in the row. What the script printed is kept in
 * the root and shown when a row fails.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/temp_dir.h"

namespace {

// One source file with one include, and whether the include check lets it be.
struct LayerCase {
    // Printed through PrintTo on a failure; with no name generator below, the tests themselves are
    // numbered by their place in the table.
    const char* name;
    const char* source;
    // Carries its own quotes or angle brackets.
    const char* include;
    bool allowed;
};

void PrintTo(const LayerCase& c, std::ostream* os) { *os << c.name; }

class LayerCheck : public ::testing::TestWithParam<LayerCase> {};

TEST_P(LayerCheck, KeepsEachFolderInItsLayer) {
    const LayerCase& c = GetParam();
    TempDir root;
    std::filesystem::create_directories((root.path / c.source).parent_path());
    // The included header is never created, so an allowed row passes on the text of its include
    // alone.
    root.write(c.source, std::string("#include ") + c.include + "\n");
    // CMake needs -DROOT ahead of -P for the script to see it.
    const std::string command = std::string(ORQ_CMAKE) + " -DROOT=" + root.path.string() + " -P " + ORQ_LAYER_CHECK +
                                " >" + root.file("said") + " 2>&1";
    // Any status but 0 counts as a refusal; the allowed rows need 0 and so show that the script
    // really runs.
    EXPECT_EQ(std::system(command.c_str()) == 0, c.allowed) << readWholeFile(root.file("said"));
}

INSTANTIATE_TEST_SUITE_P(
    Table, LayerCheck,
    ::testing::Values(
        LayerCase{"replay_into_game", "src/replay/a.cpp", "\"game/app.h\"", false},
        LayerCase{"config_into_game", "src/config/a.cpp", "\"game/game.h\"", false},
        LayerCase{"replay_into_config", "src/replay/a.cpp", "\"config/settings.h\"", false},
        LayerCase{"config_on_platform", "src/config/a.cpp", "\"platform/files/data_file.h\"", true},
        LayerCase{"scenes_on_the_manifest", "src/scenes/a.cpp", "\"data/manifest.h\"", true},
        LayerCase{"manifest_on_nothing", "src/data/a.h", "\"platform/system/clock.h\"", false},
        LayerCase{"game_on_replay", "src/game/a.cpp", "\"replay/replay_file.h\"", true},
        LayerCase{"game_into_shell", "src/game/a.cpp", "\"shell/launch.h\"", false},
        LayerCase{"scenes_into_game", "src/scenes/a.cpp", "\"game/game.h\"", false},
        LayerCase{"platform_into_game", "src/platform/a.cpp", "\"characters/character.h\"", false},
        LayerCase{"shell_on_game", "src/shell/a.cpp", "\"game/app.h\"", true},
        LayerCase{"sdl_outside_platform", "src/game/a.cpp", "<SDL.h>", false},
        LayerCase{"unknown_folder", "src/net/a.cpp", "\"platform/system/clock.h\"", false},
        LayerCase{"tools_on_shell", "tools/t/a.cpp", "\"shell/launch.h\"", true},
        LayerCase{"files_room_on_nothing_above", "src/platform/files/a.cpp", "\"platform/video/surface.h\"", false},
        LayerCase{"video_room_on_input", "src/platform/video/a.cpp", "\"platform/input/keys.h\"", true},
        LayerCase{"input_room_into_video", "src/platform/input/a.cpp", "\"platform/video/surface.h\"", false},
        LayerCase{"audio_room_on_midi", "src/platform/audio/a.cpp", "\"midi/midi_reader.h\"", true},
        LayerCase{"room_into_the_whole_layer", "src/platform/video/a.cpp", "\"platform/platform.h\"", false},
        LayerCase{"midi_on_nothing", "src/midi/a.cpp", "\"platform/files/data_file.h\"", false},
        LayerCase{"game_on_a_room", "src/game/a.cpp", "\"platform/audio/audio.h\"", true}));

}  // namespace
