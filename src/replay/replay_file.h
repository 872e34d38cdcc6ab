#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/input.h"

// A replay: what one run read from the outside world, and the state it began
// from, so that the game plays it again exactly.
//
// A replay begins at a restart: the one at start-up, or one inside a frame
// (the ship destroyed, the staff roll or the title demonstration over). What
// survives a restart is carried in ReplayStart; everything else is rebuilt by
// the restart itself.

// Format 1 carried a checksum of every data file in place of the play
// checksum. Formats 1 and 2 have no stick line: their stick positions count
// only when pushed almost all the way (the classic joystick's rule). Format 3
// says how far. Format 4 adds the player's returns to the title from the
// menu; a replay without any is written as format 3, which older games read.
constexpr int kReplayFormat = 4;
constexpr int kReplayFormatWithoutTitleReturns = 3;
constexpr int kOldestReplayFormat = 1;

// What a replay file may hold, so that a hostile one cannot eat the memory
// or keep the runner busy for days: ten hours of play at 60 frames a second,
// a file of at most 16 MiB, and as many clock readings in one frame as any
// frame makes. The reader holds at most about 56 MiB for such a file.
constexpr int kMaxReplayFrames = 10 * 60 * 60 * 60;
constexpr size_t kMaxReplayBytes = size_t{16} << 20;
constexpr size_t kMaxReadingsPerFrame = 4096;
constexpr std::string_view kReplayMagic = "ORQ replay";

struct ReplayStart {
    int frame = 0;                    // the frame the restart happened in; 0 is start-up
    uint32_t random = 0;              // the random generator's state as the restart began
    std::array<int, 5> passCounts{};  // every scene's passes since its last step
    bool musicPlaying = false;        // a track was playing (the restart stops it)
    // The scene and list whose pass called the restart; the rest of that frame
    // runs after it. -1 when no frame was running (start-up).
    int scene = -1;
    int list = -1;
    bool operator==(const ReplayStart&) const = default;
};

// frames consecutive frames that began with the same input state.
struct InputRun {
    int frames = 0;
    InputSnapshot state;
    bool operator==(const InputRun&) const = default;
};

// The clock readings of one frame, as differences from the nominal time
// (below), up to the last reading that was not the predicted one.
struct ClockLine {
    int frame = 0;
    std::vector<int64_t> offsets;
    bool operator==(const ClockLine&) const = default;
};

enum class ReplayEnd { Restart, Escape, Close };
constexpr int kReachedStaffRoll = 4;

struct Replay {
    std::string gameVersion;
    // 16 hex digits each (config/data_checksum.h): what play depends on, or,
    // in a replay of format 1, the data files' checksum.
    std::string playChecksum;
    std::string dataChecksum;
    uint32_t seed = 0;    // the run's seed (what started it; ReplayStart carries the state)
    std::string started;  // when it was recorded, UTC, e.g. 2026-12-20T05:03:12Z
    // Options of orq-headless that change the game beyond its input (god);
    // only the runner can play such a replay.
    std::vector<std::string> runnerOptions;
    KeyBindings keys;  // the keys of each action as the run had them
    // How far (percent) the stick had to be pushed to count; 0 for the
    // classic rule, almost all the way (format 1).
    int stickThreshold = 0;
    ReplayStart start;
    std::vector<InputRun> input;   // from start.frame to lastFrame, one state per frame
    std::vector<ClockLine> clock;  // by rising frame
    // The frames before which the player went back to the title from the
    // menu (the restart came between frames, from no input a frame read);
    // rising, each after start.frame and at most lastFrame.
    std::vector<int> titleReturns;
    int lastFrame = 0;  // the last frame that ran
    ReplayEnd end = ReplayEnd::Close;
    // How far a kept play came: 1 to 3 a stage, kReachedStaffRoll; 0 where
    // the end line does not say (--record, older files).
    int reached = 0;
    bool operator==(const Replay&) const = default;
};

// The nominal clock: at frame F a reading is expected at 1000 * F / 60 ms,
// plus every blocking wait so far, plus the difference of the last reading
// written. Encoder and decoder share this so they agree on what is written.
class NominalClock {
public:
    int64_t nominal(int frame) const { return 1000ll * frame / 60 + waited_; }
    int64_t predicted(int frame) const { return nominal(frame) + drift_; }
    void block(uint32_t ms) { waited_ += ms; }
    void setDrift(int64_t drift) { drift_ = drift; }

private:
    int64_t waited_ = 0;
    int64_t drift_ = 0;
};

std::string formatReplay(const Replay& replay);
// False with a message naming the line when the text is not a whole replay
// of a format this game reads.
bool parseReplay(std::string_view text, Replay& replay, std::string& error);
// Reads a replay file: a regular file of at most kMaxReplayBytes, never
// opened so that it could block. Text from the file in the error is made
// printable.
bool loadReplay(const std::string& path, Replay& replay, std::string& error);
// Whether this game plays the replay as recorded: its play checksum is
// playChecksum, or, for a replay of format 1, the data files' checksum is
// dataChecksum; the reason when it does not. A different game version is
// allowed (see replayVersionNote).
bool replayFitsGame(const Replay& replay, std::string_view playChecksum, std::string_view dataChecksum,
                    std::string& error);
// A warning when the replay was made by another version of the game, else "".
std::string replayVersionNote(const Replay& replay);

// The name of a key or button in replay files and input scripts.
const char* inputName(Key key);
