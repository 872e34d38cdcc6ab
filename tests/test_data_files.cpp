// The generated data files: every picture, sound effect and music track the game reads.
// The files are parsed here with small readers of their own, so a fault in the game's
// loaders cannot hide a fault in the files, or the other way round.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "data/manifest.h"

namespace {

using Bytes = std::vector<uint8_t>;

// A file that cannot be opened gives an empty vector, not an error; the parsers then refuse it and
// the calling test names the file.
Bytes readData(const std::string& name) {
    std::ifstream file(std::string(ORQ_DATA_DIR) + "/" + name, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(file), {});
}

// None of these four readers checks bounds, so the two or four bytes from the given position must
// exist. Low byte first: 0x80 0xBB is 0xBB80, or 48000.
uint32_t le16(const Bytes& b, size_t at) { return b[at] | (b[at + 1] << 8); }
uint32_t le32(const Bytes& b, size_t at) { return le16(b, at) | (le16(b, at + 2) << 16); }
// High byte first, the order MIDI files use, whereas BMP and WAV store the low byte first.
uint32_t be16(const Bytes& b, size_t at) { return (b[at] << 8) | b[at + 1]; }
uint32_t be32(const Bytes& b, size_t at) { return (be16(b, at) << 16) | be16(b, at + 2); }
// Test names from file names: "Ravin'_U.mid" becomes Ravin__U_mid.
std::string nameOf(const char* file) {
    // GoogleTest accepts only letters, digits and underscores in a parameter name, and the names
    // must differ within a suite, so two files that differ only in punctuation would clash.
    std::string name;
    for (const char* c = file; *c; ++c) name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    return name;
}

// Checks the length itself, so it may be asked at or past the end of the data and then answers
// false. The tag must have four characters.
bool tagAt(const Bytes& b, size_t at, const char* tag) {
    return at + 4 <= b.size() && std::equal(tag, tag + 4, b.begin() + static_cast<long>(at));
}

// ---- Pictures ------------------------------------------------------------------------

struct Rgb {
    int r, g, b;
    // Only the exact key counts as transparent in the file. The wider nearKey matters because
    // 16-bit colour drops low bits: (3, 254, 5) cut to 5, 6 and 5 bits is 0, 63, 0, the same as
    // pure green.
    bool isKey() const { return r == 0 && g == 255 && b == 0; }
    // Anything that a 16-bit screen could show as the key colour.
    bool nearKey() const { return r < 16 && g > 240 && b < 16; }
    // A blend of some colour with the key, as a careless edge would leave.
    bool greenish() const { return g > 150 && g > r + 80 && g > b + 80; }
};

struct Bmp {
    int width = 0, height = 0;
    std::vector<Rgb> pixels;  // top row first
    Rgb at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// A 24-bit uncompressed bottom-up Windows BMP, or nothing.
std::optional<Bmp> parseBmp(const Bytes& b) {
    // 14 bytes of file header and 40 of picture header; with these present, the fixed positions
    // read below all exist.
    if (b.size() < 54 || !(b[0] == 'B' && b[1] == 'M')) return std::nullopt;
    const uint32_t offset = le32(b, 10), headerSize = le32(b, 14);
    // Read as signed, because a BMP marks a top-down picture with a negative height, which is
    // refused below.
    const auto width = static_cast<int32_t>(le32(b, 18)), height = static_cast<int32_t>(le32(b, 22));
    if (headerSize < 40 || le16(b, 26) != 1 || le16(b, 28) != 24 || le32(b, 30) != 0) return std::nullopt;
    if (width <= 0 || height <= 0) return std::nullopt;  // height > 0: bottom-up
    // Rows are padded to a multiple of four bytes: 53 pixels take 159 bytes and are stored in 160.
    const size_t stride = (static_cast<size_t>(width) * 3 + 3) & ~size_t{3};
    // Makes sure that every pixel read in the loop lies inside the data, and that the size written
    // in the header is the file's real size.
    if (offset + stride * static_cast<size_t>(height) > b.size() || le32(b, 2) != b.size()) return std::nullopt;
    Bmp p;
    p.width = width;
    p.height = height;
    p.pixels.resize(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        // The file starts with the bottom row, so the top row, y = 0, is found at stored row
        // height - 1.
        size_t row = offset + stride * static_cast<size_t>(height - 1 - y);
        for (int x = 0; x < width; ++x) {
            size_t at = row + static_cast<size_t>(x) * 3;
            // The file stores blue, green, red; the order is turned round here.
            p.pixels[static_cast<size_t>(y) * width + x] = {b[at + 2], b[at + 1], b[at]};
        }
    }
    return p;
}

// As both corners belong to the area, a single pixel is written with equal corners, such as {26,
// 26, 26, 26}.
struct Area {
    int x0, y0, x1, y1;  // inclusive
};

// What a picture must keep besides its size in the manifest, where it
// differs from the defaults.
struct PictureRules {
    const char* file;
    // When false, the picture is opaque: it is only searched for colours near the key, and the
    // remaining rules are not looked at.
    bool keyed = true;
    // Share of the width and height that the drawn part of a sprite spans at least
    // (0: not a sprite that fills its picture).
    double minSpan = 0;
    // Share of the picture that may be drawn at most, for pictures over the scenery.
    double maxDrawn = 1;
    // Where the game needs solid picture: hit boxes and the muzzles shots leave from.
    std::vector<Area> solid;
};

// An entry replaces the defaults as a whole. A minSpan of 0.85 asks the drawing to reach across 85
// percent of each side, a maxDrawn of 0.6 asks for at least 40 percent transparent pixels. An area
// like {6, 26, 6, 61} is a strip one pixel wide from row 26 to row 61.
const std::vector<PictureRules> kPictureRules = {
    {"bg01.bmp", false, 0, 1, {}},
    {"tama3.bmp", true, 0.8, 1, {{3, 3, 8, 8}}},
    {"jikiimage.bmp", true, 0.9, 1, {{30, 30, 59, 44}, {96, 46, 96, 46}, {16, 46, 16, 46}}},
    {"zako1_changedsize.bmp", true, 0.85, 1, {{2, 21, 2, 21}}},
    {"zako2_changedsize.bmp", true, 0.85, 1, {{26, 26, 26, 26}}},
    {"zako3_changedsize.bmp", true, 0.85, 1, {{6, 46, 6, 46}, {46, 46, 46, 46}}},
    {"zako4_changedsize.bmp", true, 0.85, 1, {{6, 16, 6, 16}}},
    {"zako5_changedsize.bmp", true, 0.85, 1, {{6, 46, 6, 46}}},
    {"zako6_changedsize.bmp", true, 0.85, 1, {{16, 44, 16, 44}}},
    {"zako9_changedsize.bmp", true, 0.85, 1, {{6, 41, 6, 41}, {6, 66, 6, 66}, {6, 91, 6, 91}, {6, 26, 6, 61}}},
    {"zako10_changedsize.bmp", true, 0.85, 1, {}},
    {"zako11_changedsize.bmp", true, 0.85, 1, {{6, 40, 6, 40}}},
    {"zako12_changedsize.bmp", true, 0.85, 1, {{16, 30, 16, 30}}},
    {"zako13_changedsize.bmp", true, 0.85, 1, {{56, 106, 56, 106}, {60, 60, 250, 180}}},
    {"zako14_changedsize.bmp",
     true,
     0.85,
     1,
     {{56, 6, 56, 6}, {56, 26, 56, 26}, {56, 56, 56, 56}, {56, 106, 56, 106}, {56, 156, 56, 156}, {100, 70, 240, 150}}},
    {"zako8_changedsize.bmp", true, 0.85, 1, {{16, 46, 16, 46}}},
    {"Tobiru1.bmp", true, 0, 0.6, {}},
    {"Basutabu.bmp", true, 0, 0.6, {}},
    {"OP.bmp", true, 0, 0.5, {}},
    {"staffroll.bmp", false, 0, 1, {}},
    {"push.bmp", true, 0, 0.6, {}},
    {"Exp1.bmp", true, 0.6, 1, {}},
    {"Exp2.bmp", true, 0.6, 1, {}},
    {"Exp3.bmp", true, 0.6, 1, {}},
    {"Exp4.bmp", true, 0.6, 1, {{30, 30, 50, 50}}},
};

// Every picture of the manifest, with its rules.
struct PictureCase {
    DataFile file;
    PictureRules rules;
};

// GoogleTest finds this by the argument's type and prints the file name on a failure; without it
// the case would appear as raw bytes.
void PrintTo(const PictureCase& c, std::ostream* os) { *os << c.file.name; }

// Starts from the manifest, not from the rules, so a picture newly listed there is tested even
// before it has an entry of its own.
std::vector<PictureCase> pictureCases() {
    std::vector<PictureCase> cases;
    for (const DataFile& file : kDataFiles) {
        if (file.kind != DataKind::Picture) continue;
        // Only the name is filled in; the other members keep the defaults of PictureRules unless
        // an entry with the same name replaces them.
        PictureRules rules{file.name};
        for (const PictureRules& r : kPictureRules)
            if (std::string(r.file) == file.name) rules = r;
        cases.push_back({file, rules});
    }
    return cases;
}

class PictureFile : public testing::TestWithParam<PictureCase> {};

TEST_P(PictureFile, IsA24BitBmpOfItsSizeThatKeepsTheColourKeyRules) {
    const DataFile& file = GetParam().file;
    const PictureRules& c = GetParam().rules;
    std::optional<Bmp> parsed = parseBmp(readData(file.name));
    ASSERT_TRUE(parsed) << file.name << " is missing or not a 24-bit uncompressed bottom-up BMP";
    const Bmp& p = *parsed;
    // The size has to match before anything else, since the solid areas below are fixed pixel
    // positions and would read outside a smaller picture.
    ASSERT_EQ(p.width, file.width);
    ASSERT_EQ(p.height, file.height);

    if (!c.keyed) {
        // nearKey includes the exact key, so this one test covers both.
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < p.width; ++x)
                ASSERT_FALSE(p.at(x, y).nearKey()) << "key green in an opaque picture at " << x << "," << y;
        return;
    }

    for (auto [x, y] : {std::pair{0, 0}, {p.width - 1, 0}, {0, p.height - 1}, {p.width - 1, p.height - 1}})
        EXPECT_TRUE(p.at(x, y).isKey()) << "corner " << x << "," << y << " is not transparent";

    // The bounds start inside out, so the first drawn pixel sets all four. They mean nothing until
    // a pixel was drawn, which is why the count is asserted before they are used.
    int drawn = 0, left = p.width, right = -1, top = p.height, bottom = -1;
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            Rgb px = p.at(x, y);
            if (px.isKey()) continue;
            // The exact key was skipped above, so whatever matches here is meant to be seen and
            // would vanish on a 16-bit screen.
            ASSERT_FALSE(px.nearKey()) << "visible pixel would turn transparent at " << x << "," << y;
            ++drawn;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
            // Looks at the four direct neighbours, not the diagonals. The position tests come
            // first in each pair so that no pixel outside the picture is read.
            bool edge = (x > 0 && p.at(x - 1, y).isKey()) || (x + 1 < p.width && p.at(x + 1, y).isKey()) ||
                        (y > 0 && p.at(x, y - 1).isKey()) || (y + 1 < p.height && p.at(x, y + 1).isKey());
            // Green is allowed inside a drawing, but not next to transparency: (60, 200, 40)
            // passes in the middle of a sprite and fails at its edge.
            ASSERT_FALSE(edge && px.greenish()) << "green fringe at " << x << "," << y;
        }
    }
    ASSERT_GT(drawn, 0) << "nothing drawn";
    // Both ends count, hence the + 1: columns 5 to 94 span 90, just enough for a minSpan of 0.9 in
    // a picture 100 wide.
    EXPECT_GE(right - left + 1, c.minSpan * p.width) << "the drawing does not fill the picture's width";
    EXPECT_GE(bottom - top + 1, c.minSpan * p.height) << "the drawing does not fill the picture's height";
    EXPECT_LE(drawn, c.maxDrawn * p.width * p.height) << "too little of the picture is transparent";
    for (const Area& a : c.solid)
        for (int y = a.y0; y <= a.y1; ++y)
            for (int x = a.x0; x <= a.x1; ++x) EXPECT_FALSE(p.at(x, y).isKey()) << "transparent at " << x << "," << y;
}

INSTANTIATE_TEST_SUITE_P(DataFiles, PictureFile, testing::ValuesIn(pictureCases()),
                         [](const testing::TestParamInfo<PictureCase>& info) { return nameOf(info.param.file.name); });

// The window scrolls over columns 0..2456 and jumps from 1816 back to 0: from column
// 1824 on the picture must repeat its start so the jump cannot be seen.
TEST(BackgroundPicture, RepeatsItsStartFromColumn1824) {
    std::optional<Bmp> bg = parseBmp(readData("bg01.bmp"));
    ASSERT_TRUE(bg);
    for (int x = 1824; x < bg->width; ++x)
        for (int y = 0; y < bg->height; ++y) {
            // Column 1824 is compared with column 0, column 2456 with column 632.
            Rgb a = bg->at(x, y), b = bg->at(x - 1824, y);
            ASSERT_TRUE(a.r == b.r && a.g == b.g && a.b == b.b) << "column " << x << " row " << y;
        }
}

// ---- Sound effects -------------------------------------------------------------------

struct SoundCase {
    const char* file;
    // The limits for a sound without an entry in kSoundLengths, in seconds.
    double minSeconds = 0.02, maxSeconds = 6;
};

void PrintTo(const SoundCase& c, std::ostream* os) { *os << c.file; }

// The lengths of the effects, where they differ from the defaults.
const std::vector<SoundCase> kSoundLengths = {
    {"sample.wav", 1, 5},     {"jikifire.wav", 0.05, 0.5}, {"jikisi.wav", 0.5, 3}, {"zakohit.wav", 0.02, 0.2},
    {"zakosi.wav", 0.2, 1.5}, {"bosssi.wav", 1, 4},        {"tobiru.wav", 1, 6},   {"bus.wav", 1, 6},
};

struct Wav {
    int channels = 0, rate = 0;
    // Channels are interleaved, so a stereo file holds two entries for each moment in time.
    std::vector<int16_t> samples;
};

// What the generated sounds keep to, so that the game's looser reader takes them as they
// are: the format chunk comes first inside RIFF/WAVE and is 16-bit
// PCM; the data chunk is whole.
std::optional<Wav> parseWav(const Bytes& b, std::string& why) {
    // The comma expression stores the reason in why and then returns nothing; the refusals below
    // work the same way.
    if (!tagAt(b, 0, "RIFF") || !tagAt(b, 8, "WAVE")) return why = "not RIFF/WAVE", std::nullopt;
    // The RIFF size leaves out the tag and the size field itself, which are the 8 bytes added
    // here.
    if (le32(b, 4) + 8 != b.size()) return why = "RIFF size does not match the file", std::nullopt;
    if (!tagAt(b, 12, "fmt ")) return why = "first chunk is not 'fmt '", std::nullopt;
    const uint32_t fmtSize = le32(b, 16);
    // At least 16 bytes of format data means that all fields up to position 35 can be read.
    if (fmtSize < 16 || 20 + fmtSize > b.size()) return why = "short format chunk", std::nullopt;
    Wav w;
    w.channels = static_cast<int>(le16(b, 22));
    w.rate = static_cast<int>(le32(b, 24));
    const uint32_t byteRate = le32(b, 28), blockAlign = le16(b, 32), bits = le16(b, 34);
    if (le16(b, 20) != 1) return why = "not PCM", std::nullopt;
    if (bits != 16) return why = "not 16-bit", std::nullopt;
    if (w.channels < 1 || w.channels > 2) return why = "bad channel count", std::nullopt;
    if (w.rate != 22050 && w.rate != 44100) return why = "bad sample rate", std::nullopt;
    // Both values follow from the others: 16-bit stereo at 44100 has blocks of 4 bytes and 176400
    // bytes per second.
    if (blockAlign != static_cast<uint32_t>(w.channels) * 2 || byteRate != static_cast<uint32_t>(w.rate) * blockAlign)
        return why = "inconsistent block align or byte rate", std::nullopt;
    // Chunks other than "data" are stepped over. One of odd size is followed by a padding byte
    // that its size does not count, so a chunk of 5 bytes takes 8 + 5 + 1 = 14.
    for (size_t at = 20 + fmtSize + (fmtSize & 1); at + 8 <= b.size();) {
        const uint32_t size = le32(b, at + 4);
        if (tagAt(b, at, "data")) {
            // A size that is no multiple of the block would end in the middle of a frame.
            if (at + 8 + size > b.size() || size % blockAlign != 0) return why = "data chunk cut short", std::nullopt;
            for (size_t i = 0; i < size; i += 2) w.samples.push_back(static_cast<int16_t>(le16(b, at + 8 + i)));
            return w;
        }
        at += 8 + size + (size & 1);
    }
    return why = "no data chunk", std::nullopt;
}

// Root mean square as a share of full scale, so results run from 0 to 1. It needs at least one
// sample; with none the division gives no number.
double rmsOf(const Wav& w) {
    double sum = 0;
    for (int16_t s : w.samples) sum += static_cast<double>(s) * s;
    return std::sqrt(sum / static_cast<double>(w.samples.size())) / 32768.0;
}

// Every sound of the manifest, with its length.
std::vector<SoundCase> soundCases() {
    std::vector<SoundCase> cases;
    for (const DataFile& file : kDataFiles) {
        if (file.kind != DataKind::Sound) continue;
        SoundCase c{file.name};
        for (const SoundCase& length : kSoundLengths)
            if (std::string(length.file) == file.name) c = length;
        cases.push_back(c);
    }
    return cases;
}

// Shared by the two suites below. It has to stay after kSoundLengths, because objects at this
// level are initialized in the order they are written and soundCases reads that table.
const std::vector<SoundCase> kSoundCases = soundCases();

class SoundFile : public testing::TestWithParam<SoundCase> {};

TEST_P(SoundFile, IsAShortCleanPcmWav) {
    const SoundCase& c = GetParam();
    std::string why;
    std::optional<Wav> w = parseWav(readData(c.file), why);
    ASSERT_TRUE(w) << c.file << ": " << why;
    // Dividing by the channels turns samples into frames: 44100 stereo samples at 22050 Hz last
    // one second.
    double seconds = static_cast<double>(w->samples.size()) / w->channels / w->rate;
    EXPECT_GE(seconds, c.minSeconds);
    EXPECT_LE(seconds, c.maxSeconds);
    // Fades at both ends: no click when the sound starts or is cut off at its end.
    EXPECT_LT(std::abs(w->samples.front()), 330);
    EXPECT_LT(std::abs(w->samples.back()), 330);
    EXPECT_GT(rmsOf(*w), 0.03) << "too quiet";
    int peak = 0;
    // Widened to int first, so that -32768 gives 32768 and counts as clipped as well.
    for (int16_t s : w->samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
    EXPECT_LT(peak, 32767) << "clipped";
}

INSTANTIATE_TEST_SUITE_P(DataFiles, SoundFile, testing::ValuesIn(kSoundCases),
                         [](const testing::TestParamInfo<SoundCase>& info) { return nameOf(info.param.file); });

TEST(SoundFiles, NoneIsMuchLouderThanTheOthers) {
    // No RMS exceeds 1 or falls below 0, so the first sound replaces these values.
    double quietest = 1, loudest = 0;
    for (const SoundCase& c : kSoundCases) {
        std::string why;
        std::optional<Wav> w = parseWav(readData(c.file), why);
        ASSERT_TRUE(w) << c.file << ": " << why;
        quietest = std::min(quietest, rmsOf(*w));
        loudest = std::max(loudest, rmsOf(*w));
    }
    EXPECT_LT(loudest, quietest * 4) << "more than 12 dB between the loudest and the quietest effect";
}

// ---- Music ---------------------------------------------------------------------------

std::vector<const char*> musicFiles() {
    std::vector<const char*> files;
    for (const DataFile& file : kDataFiles)
        if (file.kind == DataKind::Music) files.push_back(file.name);
    return files;
}

struct Song {
    int format = 0, division = 0;
    int tracks = 0;
    uint32_t endTick = 0;                // latest end of track
    // Holds the changes of all tracks together, sorted by tick, which is the order secondsOf
    // needs.
    std::map<uint32_t, uint32_t> tempo;  // tick -> microseconds per quarter
    int beatsPerBar = 4, beatUnit = 4;
    bool drums = false;
    std::vector<int> melodicChannels;  // channels that play notes, drums excluded
    std::vector<int> programmed;       // channels given a program before their first note
};

// Seven bits per byte, highest first, with the top bit set on all but the last: 0x81 0x48 is 1 *
// 128 + 72 = 200. Running past end or past four bytes sets ok to false; success leaves ok
// untouched, so the caller must start it as true.
uint32_t readVarLen(const Bytes& b, size_t& at, size_t end, bool& ok) {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) {
        if (at >= end) return ok = false, 0;
        uint8_t c = b[at++];
        v = (v << 7) | (c & 0x7F);
        if (!(c & 0x80)) return v;
    }
    return ok = false, 0;
}

// Walks every chunk and event: running status, meta and system events, and an end of
// track that closes each chunk exactly, with no note left sounding.
std::optional<Song> parseMidi(const Bytes& b, std::string& why) {
    if (!tagAt(b, 0, "MThd") || be32(b, 4) != 6) return why = "no MThd header", std::nullopt;
    Song song;
    song.format = static_cast<int>(be16(b, 8));
    const int declared = static_cast<int>(be16(b, 10));
    song.division = static_cast<int>(be16(b, 12));
    // With the top bit set, the field counts ticks by film frames instead of by quarter notes, and
    // the tempo sums in secondsOf would not apply.
    if (song.division <= 0 || song.division >= 0x8000) return why = "not a ticks-per-quarter division", std::nullopt;
    size_t at = 14;
    while (at < b.size()) {
        if (!tagAt(b, at, "MTrk")) return why = "unknown chunk", std::nullopt;
        const size_t end = at + 8 + be32(b, at + 4);
        if (end > b.size()) return why = "track chunk cut short", std::nullopt;
        at += 8;
        // Time, running status and sounding notes start afresh in each track, so a note has to be
        // ended in the track that began it.
        uint32_t tick = 0;
        uint8_t running = 0;
        bool ended = false, ok = true;
        std::map<int, int> sounding;  // channel * 128 + key -> count
        while (at < end && !ended) {
            // Each event begins with the time since the previous one; adding these up gives the
            // absolute tick.
            tick += readVarLen(b, at, end, ok);
            if (!ok || at >= end) return why = "event cut short", std::nullopt;
            uint8_t status = b[at];
            if (status == 0xFF) {
                if (at + 2 > end) return why = "meta event cut short", std::nullopt;
                const uint8_t type = b[at + 1];
                at += 2;
                const uint32_t length = readVarLen(b, at, end, ok);
                if (!ok || at + length > end) return why = "meta event cut short", std::nullopt;
                // Three bytes, high one first: 07 A1 20 is 500000 microseconds, or 120 quarters
                // per minute. A second tempo on the same tick replaces the first.
                if (type == 0x51 && length == 3) song.tempo[tick] = (b[at] << 16) | (b[at + 1] << 8) | b[at + 2];
                if (type == 0x58 && length >= 2) {
                    song.beatsPerBar = b[at];
                    // The unit is stored as a power of two: 6/8 is written as 6 and 3, and 1 << 3
                    // is 8. The last signature read is the one that stays.
                    song.beatUnit = 1 << b[at + 1];
                }
                if (type == 0x2F) ended = true;
                at += length;
                // Meta and system events cancel the running status, so the next channel event must
                // bring its own status byte.
                running = 0;
                continue;
            }
            if (status == 0xF0 || status == 0xF7) {
                ++at;
                const uint32_t length = readVarLen(b, at, end, ok);
                if (!ok || at + length > end) return why = "system event cut short", std::nullopt;
                at += length;
                running = 0;
                continue;
            }
            // A byte without the top bit is already the first data byte of an event that reuses
            // the previous status, so it is not consumed here.
            if (status & 0x80) {
                running = status;
                ++at;
            } else if (!running) {
                return why = "data byte without running status", std::nullopt;
            }
            const int kind = running & 0xF0, channel = running & 0x0F;
            // Program change and channel pressure carry one data byte, the other channel events
            // two.
            const int size = kind == 0xC0 || kind == 0xD0 ? 1 : 2;
            if (at + size > end) return why = "channel event cut short", std::nullopt;
            const int key = b[at], velocity = size == 2 ? b[at + 1] : 0;
            at += static_cast<size_t>(size);
            if (kind == 0xC0 &&
                std::find(song.programmed.begin(), song.programmed.end(), channel) == song.programmed.end())
                song.programmed.push_back(channel);
            // A note-on with velocity 0 is a note-off by the MIDI standard and falls through to
            // the branch below.
            if (kind == 0x90 && velocity > 0) {
                ++sounding[channel * 128 + key];
                // Channels count from 0 here, so 9 is the percussion channel 10. It needs no
                // program.
                if (channel == 9)
                    song.drums = true;
                else if (std::find(song.melodicChannels.begin(), song.melodicChannels.end(), channel) ==
                         song.melodicChannels.end()) {
                    song.melodicChannels.push_back(channel);
                    // Goes by the order of the file, looked at when the channel plays its first
                    // note: a program set in a later track comes too late.
                    if (std::find(song.programmed.begin(), song.programmed.end(), channel) == song.programmed.end())
                        return why = "a channel plays before it is given a program", std::nullopt;
                }
            } else if (kind == 0x80 || kind == 0x90) {
                auto found = sounding.find(channel * 128 + key);
                // Counts let the same key be struck twice, which then takes two releases. A
                // release without a sounding note is ignored.
                if (found != sounding.end() && --found->second == 0) sounding.erase(found);
            }
        }
        // Refuses a track that runs out without its closing event as well as one with bytes left
        // after it.
        if (!ended || at != end) return why = "track does not close with its end-of-track event", std::nullopt;
        if (!sounding.empty()) return why = "a note still sounds at the end of a track", std::nullopt;
        // Tracks play side by side, so the song lasts as long as its longest track.
        song.endTick = std::max(song.endTick, tick);
        ++song.tracks;
    }
    if (song.tracks != declared) return why = "track count differs from the header", std::nullopt;
    return song;
}

double secondsOf(const Song& s) {
    double seconds = 0;
    // Until the first tempo event, MIDI assumes 500000 microseconds per quarter.
    uint32_t tick = 0, tempo = 500000;
    for (auto [change, value] : s.tempo) {
        // A change at or after the end affects nothing that is heard, and going on would make the
        // unsigned difference after the loop wrap.
        if (change >= s.endTick) break;
        // The stretch before a change runs at the old tempo: 960 ticks at 480 per quarter and
        // 500000 microseconds are one second.
        seconds += static_cast<double>(change - tick) * tempo / s.division / 1e6;
        tick = change;
        tempo = value;
    }
    return seconds + static_cast<double>(s.endTick - tick) * tempo / s.division / 1e6;
}

class MusicFile : public testing::TestWithParam<const char*> {};

TEST_P(MusicFile, IsAFormat1SongOfOneAndAHalfToThreeMinutesThatLoopsCleanly) {
    std::string why;
    std::optional<Song> song = parseMidi(readData(GetParam()), why);
    ASSERT_TRUE(song) << GetParam() << ": " << why;
    EXPECT_EQ(song->format, 1);
    EXPECT_GE(song->tracks, 2);
    EXPECT_FALSE(song->tempo.empty()) << "no tempo";
    EXPECT_TRUE(song->drums) << "no drums on channel 10";
    EXPECT_GE(song->melodicChannels.size(), 3u) << "too few parts";
    double seconds = secondsOf(*song);
    EXPECT_GE(seconds, 90);
    EXPECT_LE(seconds, 180);
    // Ticks in one bar: with a division of 480, 4/4 gives 480 * 4 * 4 / 4 = 1920 and 6/8 gives 480
    // * 6 * 4 / 8 = 1440.
    const uint32_t bar = static_cast<uint32_t>(song->division * song->beatsPerBar * 4 / song->beatUnit);
    EXPECT_EQ(song->endTick % bar, 0u) << "the loop does not end on a bar line";
}

INSTANTIATE_TEST_SUITE_P(DataFiles, MusicFile, testing::ValuesIn(musicFiles()),
                         [](const testing::TestParamInfo<const char*>& info) { return nameOf(info.param); });

// A rule for a file the manifest does not list would check nothing.
TEST(DataFileRules, NameManifestFiles) {
    for (const PictureRules& r : kPictureRules) {
        const DataFile* file = findDataFile(r.file);
        EXPECT_TRUE(file && file->kind == DataKind::Picture) << r.file;
    }
    // Goes through kSoundLengths and not kSoundCases, whose names come from the manifest and would
    // match in any case.
    for (const SoundCase& c : kSoundLengths) {
        const DataFile* file = findDataFile(c.file);
        EXPECT_TRUE(file && file->kind == DataKind::Sound) << c.file;
    }
}

}  // namespace
