// The game run over a copy of its data folder in which one file is damaged
// or is not a file at all: it must start, play on and name the file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <sys/stat.h>

#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// A one-note track whose second delta time never ends within four bytes.
std::string midiWithEndlessNumber() {
    const std::string track = std::string("\x00\xC0\x00", 3) + std::string("\xFF\xFF\xFF\xFF\x7F\x90\x3C\x64", 8) +
                              std::string("\x00\xFF\x2F\x00", 4);
    return std::string("MThd\0\0\0\x06\0\0\0\x01\x01\xE0", 14) + std::string("MTrk\0\0\0", 7) + char(track.size()) +
           track;
}

// One sample at 48 kHz: converted to the device's rate it is no frame at all.
const std::string kOneSampleWav = std::string(
    "RIFF\x26\0\0\0WAVEfmt \x10\0\0\0\x01\0\x01\0\x80\xbb\0\0\0\x77\x01\0\x02\0\x10\0data\x02\0\0\0\0\x10", 46);

struct DamagedFile {
    const char* name;
    const char* file;                           // the data file replaced
    std::function<void(const fs::path&)> make;  // puts the replacement at this path
    const char* said;                           // what standard error says about it; "" for nothing
};

void PrintTo(const DamagedFile& c, std::ostream* os) { *os << c.name; }

void writeBytes(const fs::path& at, const std::string& bytes) { std::ofstream(at, std::ios::binary) << bytes; }

class DamagedFiles : public ::testing::TestWithParam<DamagedFile> {};

TEST_P(DamagedFiles, TheGamePlaysOnAndNamesTheFile) {
    const DamagedFile& c = GetParam();
    TempDir dir;
    const fs::path data = dir.path / "data";
    fs::create_directory(data);
    for (const auto& entry : fs::directory_iterator(ORQ_DATA_DIR)) {
        if (entry.path().filename() != c.file) fs::create_symlink(entry.path(), data / entry.path().filename());
    }
    c.make(data / c.file);
    // The title (its picture and music), then stage 1 (its background).
    writeBytes(dir.path / "input.txt", "10 return\n11 -\n");

    const std::string command = "timeout 60 " + std::string(ORQ_HEADLESS) + " --frames 80 --data " + data.string() +
                                " --input " + dir.file("input.txt") + " --trace " + dir.file("trace.jsonl") + " 2>" +
                                dir.file("stderr.txt");
    EXPECT_EQ(std::system(command.c_str()), 0);
    const std::string trace = readWholeFile(dir.path / "trace.jsonl");
    EXPECT_NE(trace.find("{\"frame\":80,\"event\":\"quit\",\"code\":0}"), std::string::npos) << trace;
    EXPECT_NE(trace.find("{\"frame\":10,\"event\":\"scene\",\"from\":0,\"to\":0}"), std::string::npos);

    const std::string said = readWholeFile(dir.path / "stderr.txt");
    if (*c.said) {
        EXPECT_NE(said.find(c.said), std::string::npos) << said;
        // Said once, not once per load or per repeat.
        EXPECT_EQ(said.find(c.said), said.rfind(c.said)) << said;
    } else {
        EXPECT_EQ(said.find(c.file), std::string::npos) << said;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedFiles,
    ::testing::Values(
        DamagedFile{"PictureIsAFolder", "bg01.bmp", [](const fs::path& p) { fs::create_directory(p); },
                    "picture \"bg01.bmp\": a folder, not a file"},
        DamagedFile{"MusicIsAFolder", "brave.mid", [](const fs::path& p) { fs::create_directory(p); },
                    "music \"brave.mid\": a folder, not a file"},
        DamagedFile{"PictureIsAFifo", "OP.bmp", [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); },
                    "picture \"OP.bmp\": a FIFO, not a file"},
        DamagedFile{"SoundIsDevZero", "sample.wav", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); },
                    "sound \"sample.wav\": a device, not a file"},
        DamagedFile{"MusicIsDevZero", "brave.mid", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); },
                    "music \"brave.mid\": a device, not a file"},
        DamagedFile{"PictureIsASparse64GiBFile", "bg01.bmp",
                    [](const fs::path& p) {
                        writeBytes(p, "BM");
                        fs::resize_file(p, std::uintmax_t{64} << 30);
                    },
                    "picture \"bg01.bmp\": larger than 64 MiB"},
        DamagedFile{"SoundOfOneSampleAt48kHz", "sample.wav", [](const fs::path& p) { writeBytes(p, kOneSampleWav); },
                    ""},
        DamagedFile{"MusicWithAnEndlessNumber", "brave.mid",
                    [](const fs::path& p) { writeBytes(p, midiWithEndlessNumber()); },
                    "music \"brave.mid\": track 1 of 1: a variable-length number longer than four bytes"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
