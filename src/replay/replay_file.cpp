/*
 * Turns a recorded play into text and back, and judges whether a recording suits this game.
 * formatReplay writes header fields in a fixed order, then the input runs with their clock
 * readings and title returns, then an end line; parseReplay expects the header in that same order,
 * so the two must change together. Both use the same tables of button and action names.
 * parseReplay fills a Replay of its own and hands it over only once the whole text has passed.
 * loadReplay puts file reading in front of it, and the last two functions compare a finished
 * Replay with the running game.
 */
#include "replay/replay_file.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <set>
#include <sstream>

#include "platform/files/data_file.h"
#include "platform/system/printable.h"

#ifndef ORQ_VERSION
// A build that does not define the version gets this one, and replayVersionNote then compares
// recordings with it.
#define ORQ_VERSION "0.0.0"
#endif

namespace {

// Clock readings further from zero than this, either way, are refused.
constexpr int64_t kMaxOffset = int64_t{1} << 40;
// A replay must begin below this frame, which leaves an int room for the frames its input runs
// add.
constexpr int kMaxFrame = 1'000'000'000;
// More than anyone binds to one action (the settings allow 16).
constexpr size_t kMaxKeysPerAction = 16;
// What the reader may hold of one replay: the input runs and the clock
// readings, on top of the file's text.
constexpr size_t kMaxReplayMemory = size_t{40} << 20;
// Each clock line costs its entry and the allocation of its readings.
constexpr size_t kClockLineCost = sizeof(ClockLine) + 16;

// The keys the game reads, in the order they are written.
constexpr uint32_t kCentre = 32767;
// Buttons 1 to 4, then a pad's Start (kStartButton), which starts the title too.
constexpr const char* kButtonNames[] = {"j1", "j2", "j3", "j4", "jstart"};
// Bit b of the button masks goes with kButtonNames[b], so bit 0 is j1 and bit 4 is jstart.
constexpr int kButtons = 5;
static_assert(kStartButton == 4, "jstart is written as the fifth button");

// These words are the ones parseReplay compares the end line with; a new ending needs a branch
// there too. The return after the switch serves a value outside the enum.
const char* endName(ReplayEnd end) {
    switch (end) {
        case ReplayEnd::Restart: return "restart";
        case ReplayEnd::Escape: return "escape";
        case ReplayEnd::Close: return "close";
    }
    return "close";
}

// A key's two latch bits as one token: held, held with the press not read
// yet (+), released with the press not read yet (-).
void addLatchToken(std::string& out, std::string_view name, bool down, bool latched) {
    if (!down && !latched) return;
    out += ' ';
    out += name;
    if (latched) out += down ? '+' : '-';
}

// Writes only what is not at rest, each token with its own leading space so that the result can
// follow the frame count directly. A held z whose press is unread, with the stick's x at 0, gives
// " z+ jx=0".
std::string inputTokens(const InputSnapshot& s) {
    std::string out;
    for (std::size_t i = 0; i < s.down.size(); ++i) {
        addLatchToken(out, inputName(static_cast<Key>(i)), s.down[i], s.latched[i]);
    }
    if (s.attached) out += " joy";
    if (s.axisX != kCentre) out += " jx=" + std::to_string(s.axisX);
    if (s.axisY != kCentre) out += " jy=" + std::to_string(s.axisY);
    for (int b = 0; b < kButtons; ++b) {
        const uint32_t bit = 1u << b;
        addLatchToken(out, kButtonNames[b], s.buttonsDown & bit, s.buttonsLatched & bit);
    }
    // The lone dash keeps an idle run's line at three words, the fewest parseReplay takes for a k
    // line.
    return out.empty() ? " -" : out;
}

// Reads a number only if it takes up the whole text: "12x", an empty text, a leading plus sign and
// a value too large for T all give false.
template <class T>
bool number(std::string_view text, T& out) {
    if (text.empty()) return false;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

// The words are views into the line's own text, which must outlive them. Two spaces in a row give
// an empty word, while a single one at the end adds nothing: "a  b " becomes "a", "" and "b".
std::vector<std::string_view> words(std::string_view line) {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < line.size()) {
        const size_t end = line.find(' ', i);
        const size_t stop = end == std::string_view::npos ? line.size() : end;
        out.push_back(line.substr(i, stop - i));
        i = stop + 1;
    }
    return out;
}

// Reads the tokens of a k line, whose first two words are the letter and the frame count. It sets
// only what the tokens name, so s must come in at rest. On failure s may be half filled and why
// says which token was at fault.
bool parseInput(const std::vector<std::string_view>& w, InputSnapshot& s, std::string& why) {
    if (w.size() == 3 && w[2] == "-") return true;
    std::set<std::string_view> seen;
    for (size_t i = 2; i < w.size(); ++i) {
        std::string_view token = w[i];
        // The token is captured by reference, so the message shows what it holds at the moment of
        // failing.
        const auto fail = [&](const char* what) {
            why = std::string(what) + " '" + printable(token) + "'";
            return false;
        };
        if (token.starts_with("jx=") || token.starts_with("jy=")) {
            uint32_t value = 0;
            if (!number(token.substr(3), value) || value > 65535) return fail("bad stick position");
            // Only "jx" or "jy" is remembered, so a second position for the same axis is refused
            // even with another value.
            if (!seen.insert(token.substr(0, 2)).second) return fail("repeated input");
            (token[1] == 'x' ? s.axisX : s.axisY) = value;
            continue;
        }
        // The sign is cut off before the look-up: "z" and "z-" name the same input and may not
        // both appear.
        if (!seen.insert(token.substr(0, token.find_first_of("+-"))).second) return fail("repeated input");
        if (token == "joy") {
            s.attached = true;
            continue;
        }
        // A bare token means held with the press already read. "z+" gives down and latched, "z-"
        // gives latched alone.
        bool down = true, latched = false;
        if (token.ends_with('+') || token.ends_with('-')) {
            latched = true;
            down = token.back() == '+';
            token.remove_suffix(1);
        }
        bool known = false;
        if (const std::optional<Key> key = keyFromName(token)) {
            s.down[static_cast<std::size_t>(*key)] = down;
            s.latched[static_cast<std::size_t>(*key)] = latched;
            known = true;
        }
        // Button names are tried only when no key has the name.
        for (int b = 0; b < kButtons && !known; ++b) {
            if (token != kButtonNames[b]) continue;
            if (down) s.buttonsDown |= 1u << b;
            if (latched) s.buttonsLatched |= 1u << b;
            known = true;
        }
        if (!known) {
            // The sign may have been stripped above; the message should show the token as the file
            // has it.
            token = w[i];
            return fail("unknown input");
        }
    }
    return true;
}

// The actions in the order the keys line writes them, with their names there.
constexpr std::pair<Action, const char*> kActionNames[] = {
    {Action::Up, "up"},
    {Action::Down, "down"},
    {Action::Left, "left"},
    {Action::Right, "right"},
    {Action::FireBackward, "backward"},
    {Action::FireForward, "forward"},
    {Action::Start, "start"},
    {Action::Pause, "pause"},
};
// An action without a row here would be missing from the keys line, and parseBindings, which wants
// kActionCount different names, would then refuse that line.
static_assert(std::size(kActionNames) == kActionCount);

// Writes each action with its keys in list order, such as "up=up,z". An action with no keys keeps
// its name and equals sign, as in "pause=", because the reader insists on seeing each action.
std::string bindingsText(const KeyBindings& keys) {
    std::string out = "keys";
    for (const auto& [action, name] : kActionNames) {
        out += ' ';
        out += name;
        out += '=';
        bool first = true;
        for (Key key : keys[action]) {
            if (!first) out += ',';
            out += inputName(key);
            first = false;
        }
    }
    return out;
}

// Reads the bindings in whatever order they come, each action exactly once. The lists in keys are
// replaced one by one, so after a failure some are new and some old; parseReplay drops its whole
// Replay then.
bool parseBindings(std::string_view text, KeyBindings& keys, std::string& why) {
    std::set<std::string_view> seen;
    for (std::string_view item : words(text)) {
        const size_t equals = item.find('=');
        const std::string_view name = item.substr(0, equals);
        const auto action = std::find_if(std::begin(kActionNames), std::end(kActionNames),
                                         [&](const auto& a) { return name == a.second; });
        if (equals == std::string_view::npos || action == std::end(kActionNames) || !seen.insert(name).second) {
            why = "bad key binding '" + printable(item) + "'";
            return false;
        }
        KeyList& list = keys[action->first];
        // The file's list replaces what the action had before; with nothing after the equals sign
        // it stays empty.
        list.clear();
        std::string_view rest = item.substr(equals + 1);
        while (!rest.empty()) {
            const size_t comma = rest.find(',');
            const std::optional<Key> key = keyFromName(rest.substr(0, comma));
            if (!key) {
                why = "unknown key in '" + printable(item) + "'";
                return false;
            }
            // The player scans each action's keys every frame.
            if (std::find(list.begin(), list.end(), *key) != list.end() || list.size() == kMaxKeysPerAction) {
                why = "repeated or too many keys in '" + printable(item.substr(0, 64)) + "'";
                return false;
            }
            list.push_back(*key);
            // For "z,up" the first pass takes z and leaves "up", and the second leaves nothing,
            // which ends the loop.
            rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
        }
    }
    // Only known names get into seen, each once, so the right count means that none is missing.
    if (seen.size() != kActionCount) {
        why = "the keys line needs every action";
        return false;
    }
    return true;
}

}  // namespace

// The names are built on the first call and kept until the program ends, so the returned pointer
// stays valid. A value at or past Key::Count gives "?".
const char* inputName(Key key) {
    // The key's own name in small letters: "up", "z", "return"...
    static const auto names = [] {
        std::array<std::string, static_cast<std::size_t>(Key::Count)> all;
        for (std::size_t i = 0; i < all.size(); ++i) {
            for (char c : keyName(static_cast<Key>(i)))
                all[i] += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        return all;
    }();
    const auto i = static_cast<std::size_t>(key);
    return i < names.size() ? names[i].c_str() : "?";
}

// Writes the header in the order parseReplay asks for it. The clock and titleReturns lists must be
// in ascending frame order, since each is walked once alongside the input runs.
std::string formatReplay(const Replay& r) {
    std::ostringstream out;
    // A replay without title returns is marked with the format that lacks them, so the higher
    // number appears only where t lines do.
    out << kReplayMagic << "\n"
        << "format " << (r.titleReturns.empty() ? kReplayFormatWithoutTitleReturns : kReplayFormat) << "\n"
        << "game " << r.gameVersion << "\n"
        << "play " << r.playChecksum << "\n"
        << "seed " << r.seed << "\n"
        << "started " << r.started << "\n";
    if (!r.runnerOptions.empty()) {
        out << "runner";
        for (const std::string& option : r.runnerOptions) out << ' ' << option;
        out << "\n";
    }
    out << bindingsText(r.keys) << "\n";
    out << "stick " << r.stickThreshold << "\n";
    out << "from " << r.start.frame << ' ' << r.start.random;
    for (int count : r.start.passCounts) out << ' ' << count;
    out << ' ' << (r.start.musicPlaying ? 1 : 0);
    // A negative scene means there is none, and the line then has 8 values instead of 10; the
    // reader accepts just these two lengths.
    if (r.start.scene >= 0) out << ' ' << r.start.scene << ' ' << r.start.list;
    out << "\n";
    // Clock lines go right after the input line whose frames hold them.
    auto clock = r.clock.begin();
    auto title = r.titleReturns.begin();
    // This is the first frame not covered by the runs written so far. Starting at 100 with runs of
    // 5 and 3 frames, it is 105 after the first run: a clock line for 104 follows that run, and
    // one for 105 waits for the second.
    int frame = r.start.frame;
    for (const InputRun& run : r.input) {
        out << "k " << run.frames << inputTokens(run.state) << "\n";
        frame += run.frames;
        for (; clock != r.clock.end() && clock->frame < frame; ++clock) {
            out << "c " << clock->frame;
            for (int64_t offset : clock->offsets) out << ' ' << offset;
            out << "\n";
        }
        for (; title != r.titleReturns.end() && *title < frame; ++title) out << "t " << *title << "\n";
    }
    out << "end " << r.lastFrame << ' ' << endName(r.end);
    // Zero is written by leaving the words out; the reader refuses "reached 0".
    if (r.reached > 0) out << " reached " << r.reached;
    out << "\n";
    return out.str();
}

namespace {

// The lines of a replay one at a time, without their "\r\n" or "\n"
// ending, the way editors on every system write them.
class ReplayLines {
public:
    // Only a view is kept, so the text must outlive this object.
    explicit ReplayLines(std::string_view text) : text_(text) {
        if (text_.starts_with("\xEF\xBB\xBF")) text_.remove_prefix(3);  // a byte-order mark some editors add
    }
    bool atEnd() const { return at_ >= text_.size(); }
    // False at the end, and for a last line with no ending (cut short).
    bool next(std::string_view& line) {
        const size_t end = atEnd() ? std::string_view::npos : text_.find('\n', at_);
        if (end == std::string_view::npos) return false;
        line = text_.substr(at_, end - at_);
        while (line.ends_with('\r')) line.remove_suffix(1);
        // After the last complete line this equals the text's size, which is how atEnd tells a
        // finished file from one with a piece of a line left.
        at_ = end + 1;
        return true;
    }
    // How many lines from here on start with prefix, and their spaces.
    void count(std::string_view prefix, size_t& lines, size_t& spaces) const {
        // The results start from zero on each call and the reading position stays put, so this can
        // look ahead. An unfinished last line is counted too.
        lines = spaces = 0;
        for (size_t i = at_; i < text_.size();) {
            size_t end = text_.find('\n', i);
            if (end == std::string_view::npos) end = text_.size();
            const std::string_view line = text_.substr(i, end - i);
            if (line.starts_with(prefix)) {
                ++lines;
                spaces += static_cast<size_t>(std::count(line.begin(), line.end(), ' '));
            }
            i = end + 1;
        }
    }

private:
    std::string_view text_;
    size_t at_ = 0;
};

}  // namespace

// Reads the header through field, sizes up the rest, then takes the body line by line until the
// end line. False comes with a reason in error and leaves result as it was.
bool parseReplay(std::string_view text, Replay& result, std::string& error) {
    Replay r;
    ReplayLines lines(text);
    std::string_view line;
    int lineNumber = 1;
    const auto fail = [&](const std::string& why) {
        error = "line " + std::to_string(lineNumber) + ": " + why;
        return false;
    };
    // A failed next means either no text left or a line without its ending; atEnd tells the two
    // apart.
    const auto cutShort = [&] {
        error = lines.atEnd() ? "the file is cut short (no end line)"
                              : "the file is cut short (its last line is unfinished)";
        return false;
    };
    if (!lines.next(line) || line != kReplayMagic) {
        error = line == kReplayMagic ? "the file is cut short (its last line is unfinished)" : "not an ORQ replay file";
        return false;
    }
    // The next line, which must start with "NAME "; its rest in value. A
    // line that does not is kept for the next field.
    bool pending = false;
    bool cut = false;  // the file ended before the field
    // Holding a line back is what makes optional fields possible. Without a runner line, asking
    // for "runner" reads the keys line, returns false and leaves it pending, and asking for "keys"
    // then takes it. A name with nothing after its space does not match.
    const auto field = [&](std::string_view name, std::string_view& value) {
        if (!pending) {
            // The assignment sets cut and the negation makes the result false, so missing can
            // report a short file instead of a wrong line.
            if (!lines.next(line)) return !(cut = true);
            ++lineNumber;
            pending = true;
        }
        if (!line.starts_with(name) || line.size() <= name.size() + 1 || line[name.size()] != ' ') return false;
        value = line.substr(name.size() + 1);
        pending = false;
        return true;
    };
    const auto missing = [&](const std::string& what) { return cut ? cutShort() : fail(what); };

    std::string_view value;
    int format = 0;
    if (!field("format", value) || !number(value, format)) return missing("expected the format version");
    // This is checked before the other fields, so a file in a newer format is turned down for its
    // format and not for a line this reader does not know.
    if (format < kOldestReplayFormat || format > kReplayFormat) {
        error = "replay format " + std::to_string(format) + " is " + (format > kReplayFormat ? "newer" : "older") +
                " than this game reads (formats " + std::to_string(kOldestReplayFormat) + " to " +
                std::to_string(kReplayFormat) + ")";
        return false;
    }
    if (!field("game", value) || value.find(' ') != std::string_view::npos) return missing("expected the game version");
    r.gameVersion = value;
    // The oldest format carried the data files' checksum in place of the play checksum.
    const bool old = format == kOldestReplayFormat;
    // Exactly 16 lower-case hex digits are accepted. Only one of the two checksums gets filled,
    // and replayFitsGame goes by which one is empty.
    if (!field(old ? "data" : "play", value) || value.size() != 16 ||
        value.find_first_not_of("0123456789abcdef") != std::string_view::npos) {
        return missing(old ? "expected the data checksum" : "expected the play checksum");
    }
    (old ? r.dataChecksum : r.playChecksum) = value;
    if (!field("seed", value) || !number(value, r.seed)) return missing("expected the seed");
    if (!field("started", value) || value.find(' ') != std::string_view::npos)
        return missing("expected the start time");
    r.started = value;
    // The line may be absent, and "god" is the only option known.
    if (field("runner", value)) {
        for (std::string_view option : words(value)) {
            if (option != "god") return fail("unknown runner option '" + printable(option.substr(0, 64)) + "'");
            r.runnerOptions.emplace_back(option);
        }
    }
    // Without this line r.keys keeps the bindings a new Replay starts with.
    if (field("keys", value)) {
        std::string why;
        if (!parseBindings(value, r.keys, why)) return fail(why);
    }
    // Older formats have no stick line, and their replays keep the threshold a new Replay starts
    // with.
    if (format >= 3) {
        if (!field("stick", value) || !number(value, r.stickThreshold) || r.stickThreshold < 0 ||
            r.stickThreshold > 100) {
            return missing("expected the stick threshold, 0 to 100");
        }
    }
    if (!field("from", value)) return missing("expected where the replay begins");
    {
        const auto w = words(value);
        ReplayStart& s = r.start;
        int music = 0;
        // Eight words are the frame, the random state, five pass counts and the music flag; ten
        // add scene and list. The length test has to come first, as it guards the indexing after
        // it.
        bool good = (w.size() == 8 || w.size() == 10) && number(w[0], s.frame) && s.frame >= 0 && s.frame < kMaxFrame &&
                    number(w[1], s.random);
        for (size_t i = 0; good && i < 5; ++i)
            good = number(w[2 + i], s.passCounts[i]) && s.passCounts[i] >= 0 && s.passCounts[i] <= 41;
        good = good && number(w[7], music) && (music == 0 || music == 1);
        s.musicPlaying = music == 1;
        if (good && w.size() == 10) {
            good = number(w[8], s.scene) && number(w[9], s.list) && s.scene >= 0 && s.scene <= 4 && s.list >= 0 &&
                   s.list <= 5;
        }
        if (!good) return fail("expected FRAME RANDOM, five pass counts and MUSIC, then maybe SCENE LIST");
    }

    // Room for the rest is taken once, after a look at how much there is: a
    // file that would take more than the reader allows is refused before any
    // of it is held.
    size_t inputLines = 0, clockLines = 0, spaces = 0;
    lines.count("k ", inputLines, spaces);
    lines.count("c ", clockLines, spaces);
    // This count covers the clock lines alone, because the second call reset spaces. "c 120 5 9"
    // has three spaces; taking one off per line leaves its two readings.
    const size_t readings = spaces >= clockLines ? spaces - clockLines : 0;  // "c FRAME R1 R2..."
    size_t titleLines = 0, titleSpaces = 0;
    lines.count("t ", titleLines, titleSpaces);
    if (inputLines * sizeof(InputRun) + clockLines * kClockLineCost + readings * sizeof(int64_t) +
            titleLines * sizeof(int) >
        kMaxReplayMemory) {
        // At 60 frames a second an hour is 216000 frames.
        error = "the replay is too long for this game (more than " + std::to_string(kMaxReplayFrames / 216000) +
                " hours of play, or more input than such a play holds)";
        return false;
    }
    r.input.reserve(inputLines);
    r.clock.reserve(clockLines);
    r.titleReturns.reserve(titleLines);

    // Each run is limited before it is added and the total after, so the sum stays small.
    int64_t frames = 0;
    int lastClockFrame = -1;
    for (;;) {
        // The from field was required and has been taken, so no line is pending and the loop can
        // read directly. Only an end line leaves the loop without an error.
        if (!lines.next(line)) return cutShort();
        ++lineNumber;
        const auto w = words(line);
        if (w.size() >= 3 && w[0] == "k") {
            InputRun run;
            std::string why;
            if (!number(w[1], run.frames) || run.frames < 1 || run.frames > kMaxReplayFrames)
                return fail("bad frame count");
            if (!parseInput(w, run.state, why)) return fail(why);
            frames += run.frames;
            if (frames > kMaxReplayFrames) return fail("longer than a replay can be (10 hours of play)");
            r.input.push_back(run);
        } else if (w.size() >= 3 && w[0] == "c") {
            ClockLine clock;
            // Clock frames must rise strictly, which allows one line per frame; starting from -1
            // lets frame 0 through.
            if (!number(w[1], clock.frame) || clock.frame <= lastClockFrame || clock.frame < r.start.frame) {
                return fail("bad clock frame");
            }
            // The limit comes before the reserve, so one line cannot ask for a huge list.
            if (w.size() - 2 > kMaxReadingsPerFrame) return fail("more clock readings than a frame makes");
            clock.offsets.reserve(w.size() - 2);
            for (size_t i = 2; i < w.size(); ++i) {
                int64_t offset = 0;
                if (!number(w[i], offset) || offset > kMaxOffset || offset < -kMaxOffset)
                    return fail("bad clock reading");
                clock.offsets.push_back(offset);
            }
            lastClockFrame = clock.frame;
            r.clock.push_back(std::move(clock));
        } else if (w.size() == 2 && w[0] == "t" && format >= 4) {
            int at = 0;
            // A return must lie after the first frame, after the return before it, and within the
            // frames covered so far. With a start at 100 and runs adding up to 8 frames, 101 to
            // 107 are accepted. This is why formatReplay writes t lines after their run.
            if (!number(w[1], at) || at <= r.start.frame || (!r.titleReturns.empty() && at <= r.titleReturns.back()) ||
                at >= r.start.frame + frames) {
                return fail("bad frame of a return to the title");
            }
            r.titleReturns.push_back(at);
        } else if ((w.size() == 3 || (w.size() == 5 && w[3] == "reached")) && w[0] == "end") {
            if (w.size() == 5 && (!number(w[4], r.reached) || r.reached < 1 || r.reached > kReachedStaffRoll)) {
                return fail("bad stage reached");
            }
            if (!number(w[1], r.lastFrame) || r.lastFrame < r.start.frame) return fail("bad last frame");
            if (w[2] == "restart") {
                r.end = ReplayEnd::Restart;
            } else if (w[2] == "escape") {
                r.end = ReplayEnd::Escape;
            } else if (w[2] == "close") {
                r.end = ReplayEnd::Close;
            } else {
                return fail("unknown ending '" + printable(w[2].substr(0, 64)) + "'");
            }
            // Both ends count: frames 100 to 107 need runs adding up to 8. The sum is done in 64
            // bits because a last frame at the int limit would overflow with the added one.
            if (frames != int64_t{r.lastFrame} - r.start.frame + 1) return fail("the input does not cover the frames");
            // Clock lines were checked only against the start and each other, as the last frame
            // was not yet known. Title returns need no such test, being held within the covered
            // frames already.
            if (lastClockFrame > r.lastFrame) return fail("clock readings after the last frame");
            break;
        } else {
            return fail("not a replay line");
        }
    }
    // Even one blank line after the end line is refused; the line number moves on so that the
    // message points at it.
    if (!lines.atEnd()) {
        ++lineNumber;
        return fail("text after the end line");
    }
    result = std::move(r);
    return true;
}

// Reads at most kMaxReplayBytes and parses them. Both kinds of failure name the path in error, and
// replay keeps its old contents in either case.
bool loadReplay(const std::string& path, Replay& replay, std::string& error) {
    std::vector<uint8_t> bytes;
    std::string why;
    if (!readDataFile(path, bytes, why, kMaxReplayBytes)) {
        error = "cannot read " + printable(path) + " (" + why + ")";
        return false;
    }
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (!parseReplay(text, replay, error)) {
        error = printable(path) + ": " + error;
        return false;
    }
    return true;
}

bool replayFitsGame(const Replay& replay, std::string_view playChecksum, std::string_view dataChecksum,
                    std::string& error) {
    // An empty play checksum marks a replay of the oldest format, which has to match on its data
    // files instead. Later formats are judged by the play checksum alone, whatever the data files
    // are.
    if (replay.playChecksum.empty()) {
        if (replay.dataChecksum == dataChecksum) return true;
        error = "the replay was recorded with other data files (checksum " + replay.dataChecksum + ", these are " +
                std::string(dataChecksum) + ")";
        return false;
    }
    if (replay.playChecksum == playChecksum) return true;
    error = "the replay was recorded by a game with other rules or picture sizes (play checksum " +
            replay.playChecksum + ", this game's is " + std::string(playChecksum) + ")";
    return false;
}

// Gives an empty string when the versions match. A different version yields only this note;
// refusing a replay is left to replayFitsGame, which does not look at the version.
std::string replayVersionNote(const Replay& replay) {
    if (replay.gameVersion == ORQ_VERSION) return "";
    return "the replay was recorded by orq " + printable(replay.gameVersion) + ", this is " + ORQ_VERSION +
           "; it may play differently";
}
