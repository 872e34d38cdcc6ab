/*
 * Builds small wave files byte by byte, so that each test controls every header field, and checks
 * how they are parsed and then played. One half hands the files straight to readWav and compares
 * the result and the PCM. The other half goes through LoadSound into numbered slots, starts them
 * with PlaySound and renders the mix from an offline device. Each render takes up where the last
 * one stopped, so the order of plays and renders within a test is part of what it checks.
 */
#include <gtest/gtest.h>

#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "data/manifest.h"
#include "media/sound_effects.h"
#include "media/wav_reader.h"
#include "platform/audio/offline_audio.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// Keeps the low 16 bits, so negative samples come out in two's complement: -2 gives FE FF. The
// braces build the string from two chars, which keeps zero bytes.
std::string le16(int v) { return {char(v & 0xFF), char((v >> 8) & 0xFF)}; }
// Low half first: 22050 (0x5622) becomes 22 56 00 00.
std::string le32(uint32_t v) { return le16(int(v & 0xFFFF)) + le16(int(v >> 16)); }

// One chunk with its pad byte.
std::string chunk(const std::string& id, const std::string& body) {
    // The size field counts the body without the pad: "abc" is written with size 3 but takes 12
    // bytes in all, so the next chunk starts at an even offset.
    std::string c = id + le32(uint32_t(body.size())) + body;
    if (body.size() % 2) c += '\0';
    return c;
}

// The 16-byte form of the body. Block size and byte rate are derived, so they agree with the rest:
// mono 16-bit at 22050 gives 2 and 44100.
std::string fmtBody(int tag, int channels, int rate, int bits) {
    const int align = channels * bits / 8;
    return le16(tag) + le16(channels) + le32(uint32_t(rate)) + le32(uint32_t(rate * align)) + le16(align) + le16(bits);
}

// The RIFF size covers the four type letters as well as the chunks, hence the 4. Whatever a test
// appends after this string lies outside the form.
std::string riff(const std::string& type, const std::string& body) {
    return "RIFF" + le32(uint32_t(4 + body.size())) + type + body;
}

// 16-bit samples as little-endian bytes.
std::string samples16(const std::vector<int16_t>& s) {
    std::string bytes;
    for (int16_t v : s) bytes += le16(v);
    return bytes;
}

// Four mono 16-bit frames. It has no zero byte, because a string made from a literal would end
// there.
const std::string kPcm = "\x01\x02\x03\x04\x05\x06\x07\x08";
const std::string kFmt16 = chunk("fmt ", fmtBody(1, 1, 22050, 16));
// The same format with a 16-bit zero after it, making the body 18 bytes.
const std::string kFmt18 = chunk("fmt ", fmtBody(1, 1, 22050, 16) + le16(0));
const std::string kData = chunk("data", kPcm);

struct WavCase {
    const char* name;
    std::string bytes;
    WavResult result;
};

// GoogleTest prints the parameter through this, so a failure shows the case's name instead of the
// raw object.
void PrintTo(const WavCase& c, std::ostream* os) { *os << c.name; }

class WavRules : public ::testing::TestWithParam<WavCase> {};

TEST_P(WavRules, ReadsOrRefuses) {
    TempDir dir;
    const std::string file = dir.write("case.wav", GetParam().bytes);
    PcmFormat format;
    std::vector<uint8_t> data;
    std::string why;
    ASSERT_EQ(readWav(file, format, data, why), GetParam().result);
    // Format and data are compared only after a successful read. Every Loaded case uses kFmt16 or
    // kFmt18 with kData, so one set of expected values fits them all.
    if (GetParam().result != WavResult::Loaded) return;
    EXPECT_EQ(std::string(data.begin(), data.end()), kPcm);
    EXPECT_EQ(format.channels, 1);
    EXPECT_EQ(format.samplesPerSecond, 22050);
    EXPECT_EQ(format.bitsPerSample, 16);
    EXPECT_EQ(format.blockAlign, 2);
}

// Most refusals differ from a good file in one respect: "DataCutShort" declares 100 bytes but
// holds 8, and "DataOutsideTheForm" puts its data chunk past the size the RIFF header gives. The
// lambda turns each name into part of the test's name, so names must be unique and free of spaces
// and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Wav, WavRules,
    ::testing::Values(
        WavCase{"Fmt16ReadsIntoNextHeader", riff("WAVE", kFmt16 + kData), WavResult::Loaded},
        WavCase{"Fmt18", riff("WAVE", kFmt18 + kData), WavResult::Loaded},
        WavCase{"OddChunkBeforeDataIsSkippedWithPad", riff("WAVE", kFmt16 + chunk("LIST", "abc") + kData),
                WavResult::Loaded},
        WavCase{"FormAfterAnotherTopLevelChunk", chunk("JUNK", "xy") + riff("WAVE", kFmt16 + kData), WavResult::Loaded},
        WavCase{"ListBeforeFmtIsRefused", riff("WAVE", chunk("LIST", "INFOabcdefghijklmn") + kFmt16 + kData),
                WavResult::Rejected},
        WavCase{"NotPcm", riff("WAVE", chunk("fmt ", fmtBody(3, 1, 22050, 32)) + kData), WavResult::Rejected},
        WavCase{"NotWave", riff("AVI ", kFmt16 + kData), WavResult::Rejected},
        WavCase{"Fmt16AtEndOfFileCannotGive18Bytes", riff("WAVE", kFmt16), WavResult::Rejected},
        WavCase{"NoDataChunk", riff("WAVE", kFmt18 + chunk("LIST", "abcd")), WavResult::Rejected},
        WavCase{"DataCutShort", riff("WAVE", kFmt16 + "data" + le32(100) + kPcm), WavResult::Rejected},
        WavCase{"DataOutsideTheForm", riff("WAVE", kFmt18) + kData, WavResult::Rejected},
        WavCase{"Empty", "", WavResult::Rejected}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Wav, MissingFileCannotBeOpened) {
    PcmFormat format;
    std::vector<uint8_t> data;
    std::string why;
    EXPECT_EQ(readWav("/nonexistent/orq/none.wav", format, data, why), WavResult::CannotOpen);
    EXPECT_EQ(why, "No such file or directory");
}

// Sound slots on an offline device whose output the tests render.
struct SoundSlots : ::testing::Test {
    void SetUp() override { sound.InitSound(audio); }

    // A 44.1 kHz stereo sound, so the device keeps its samples as they are.
    bool load(int slot, const std::vector<int16_t>& stereo, const char* name = "s.wav") {
        return sound.LoadSound(slot, dir.write(name, riff("WAVE", chunk("fmt ", fmtBody(1, 2, 44100, 16)) +
                                                                      chunk("data", samples16(stereo)))));
    }
    // Samples are interleaved left and right, so the result holds twice as many values as frames.
    std::vector<int16_t> render(int frames) {
        std::vector<int16_t> out(size_t(frames) * 2);
        audio.render(out.data(), frames);
        return out;
    }

    // Members are destroyed in reverse order: sound goes before the audio it was initialised with,
    // and the folder goes last.
    TempDir dir;
    OfflineAudio audio;
    SoundEffects sound;
};

// Counts from 1, so no sample can be mistaken for silence and each value tells its position in the
// sound.
std::vector<int16_t> ramp(int n) {
    std::vector<int16_t> s;
    for (int i = 1; i <= n; ++i) s.push_back(int16_t(i));
    return s;
}

// Played once or several times at once (hits in one frame), the same: the old
// play fades out under the new one, never cut off.
class SoundRestarts : public SoundSlots, public ::testing::WithParamInterface<int> {};

TEST_P(SoundRestarts, PlayingASoundingSlotStartsItAgainAndFadesTheOldPlayOut) {
    const std::vector<int16_t> whole = ramp(1200);  // 600 stereo frames
    ASSERT_TRUE(load(3, whole));
    ASSERT_EQ(sound.PlaySound(3), 0);
    const std::vector<int16_t> first = render(300);
    EXPECT_EQ(first, std::vector<int16_t>(ramp(600)));
    // However many times it is called before the next render, the bounds below allow for one new
    // play and one old one.
    for (int i = 0; i < GetParam(); ++i) sound.PlaySound(3);
    const std::vector<int16_t> again = render(300);
    // The new play from the start; under it, for a few milliseconds only, the
    // old one going on and fading out.
    const size_t fade = size_t(kRestartRampFrames) * 2;
    for (size_t i = 0; i < again.size(); ++i) {
        if (i < fade) {
            EXPECT_GT(again[i], first[i]) << i;
            // At i = 0 the new play gives 1 and the old one would have gone on with 601, so the
            // sum must lie above 1 and at most 602. A second copy of the old play would exceed
            // that.
            EXPECT_LE(again[i], first[i] + whole[600 + i]) << i;
            // What fades is the old play from where it was, on its ramp down.
            const double ramp = double(kRestartRampFrames - int(i / 2)) / (kRestartRampFrames + 1);
            // The 1 taken off leaves room for rounding to whole samples.
            EXPECT_GE(again[i] - first[i], whole[600 + i] * ramp - 1) << i;
        } else {
            EXPECT_EQ(again[i], first[i]) << i;
        }
    }
    // Left alone it plays once to its end, then is quiet.
    EXPECT_EQ(render(300), std::vector<int16_t>(whole.begin() + 600, whole.end()));
    EXPECT_EQ(render(10), std::vector<int16_t>(20, 0));
}

INSTANTIATE_TEST_SUITE_P(Plays, SoundRestarts, testing::Values(1, 2, 3));

TEST_F(SoundSlots, DifferentSlotsSoundTogether) {
    ASSERT_TRUE(load(3, ramp(40), "a.wav"));
    ASSERT_TRUE(load(4, std::vector<int16_t>(40, 1000), "b.wav"));
    sound.PlaySound(3);
    sound.PlaySound(4);
    const std::vector<int16_t> out = render(20);
    // At this level the mix is a plain sum: 1001 for the first sample, 1040 for the last.
    for (size_t i = 0; i < out.size(); ++i) EXPECT_EQ(out[i], int16_t(1000 + i + 1)) << i;
}

// Two samples of 30000 add up to 60000, which would wrap to -5536 in 16 bits. Four frames are the
// whole length of both sounds, so the negative round starts with nothing left over from the
// positive one.
TEST_F(SoundSlots, LoudSoundsTogetherAreHeldUnderFullScaleInsteadOfWrapping) {
    for (int sign : {1, -1}) {
        ASSERT_TRUE(load(1, std::vector<int16_t>(8, int16_t(sign * 30000)), "a.wav"));
        ASSERT_TRUE(load(2, std::vector<int16_t>(8, int16_t(sign * 30000)), "b.wav"));
        sound.PlaySound(1);
        sound.PlaySound(2);
        for (int16_t s : render(4)) {
            EXPECT_GT(sign * s, 25000) << sign;
            EXPECT_LE(sign * s, 29204) << sign;  // the limiter's ceiling, 1 dB under full scale
        }
    }
}

TEST_F(SoundSlots, AnEmptySlotPlaysNothing) {
    EXPECT_EQ(sound.PlaySound(5), -1);
    EXPECT_EQ(sound.PlaySound(99), -1);
    EXPECT_EQ(sound.PlaySound(100), -1);
    EXPECT_EQ(render(10), std::vector<int16_t>(20, 0));
}

TEST_F(SoundSlots, OtherFormatsAreConvertedOnceToTheDevicesRate) {
    // 8-bit mono at 22.05 kHz: twice as many frames at 44.1 kHz, both channels alike.
    std::string bytes(1000, char(0xE0));
    ASSERT_TRUE(sound.LoadSound(
        0, dir.write("u8.wav", riff("WAVE", chunk("fmt ", fmtBody(1, 1, 22050, 8)) + chunk("data", bytes)))));
    sound.PlaySound(0);
    // Renders 200 frames more than the 2000 expected, so a sound that came out too long would be
    // counted too.
    const std::vector<int16_t> out = render(2200);
    int frames = 0;
    for (size_t i = 0; i < out.size(); i += 2) {
        EXPECT_EQ(out[i], out[i + 1]);
        if (out[i] != 0) ++frames;
    }
    EXPECT_NEAR(frames, 2000, 40);
    // Sample 1000 is the left channel of frame 500, well inside the sound. 0xE0 is 96 above the
    // midpoint of 128, about 24576 on the 16-bit scale.
    EXPECT_GT(out[1000], 10000);  // 0xE0 is well above the 8-bit midpoint
}

TEST_F(SoundSlots, AFormatTheDeviceCannotPlayLeavesTheSlotEmpty) {
    // Six bytes are two whole 3-byte frames, so the header and data agree with each other.
    EXPECT_FALSE(sound.LoadSound(
        0, dir.write("24.wav", riff("WAVE", chunk("fmt ", fmtBody(1, 1, 44100, 24)) + chunk("data", "abcdef")))));
    EXPECT_FALSE(sound.filled(0));
}

TEST_F(SoundSlots, AMissingFileIsReportedWithItsNameAndLeavesTheSlotEmpty) {
    const std::string file = (dir.path / "bus.wav").string();
    testing::internal::CaptureStderr();
    EXPECT_FALSE(sound.LoadSound(7, file));
    // A file that cannot be opened gives two lines, the first saying in Japanese that opening
    // failed. One that opens but is no wave file gives only the second kind.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "ファイルオープンに失敗しました: " + file + "\n" +
                                                          "orq: cannot load sound \"" + file +
                                                          "\": No such file or directory\n");
    EXPECT_FALSE(sound.filled(7));
}

TEST_F(SoundSlots, AFileThatIsNotAWavIsRefusedWithItsNameAndTheReason) {
    const std::string file = dir.write("x.wav", "not a wave file");
    testing::internal::CaptureStderr();
    EXPECT_FALSE(sound.LoadSound(2, file));
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "orq: cannot load sound \"" + file + "\": not a RIFF WAVE file\n");
    EXPECT_FALSE(sound.filled(2));
}

// Every row of the manifest's sound table, a ninth as much as the first: each
// file's samples say which slot it belongs in, and every slot must sound.
TEST_F(SoundSlots, EveryEffectOfTheManifestGoesIntoItsSlot) {
    // Slot 0 holds 100, slot 1 holds 200 and so on, so a sound in the wrong slot shows by its
    // level, and none equals silence.
    for (const SoundRow& row : kSounds) {
        const int slot = soundSlot(row.id);
        dir.write(row.file,
                  riff("WAVE", chunk("fmt ", fmtBody(1, 2, 44100, 16)) +
                                   chunk("data", samples16(std::vector<int16_t>(4, int16_t(100 * (slot + 1)))))));
    }
    // LoadSoundEffects takes no folder, so the working directory is moved to where the files were
    // written. It is put back before the assertions, since a failed ASSERT leaves the test at
    // once.
    const fs::path before = fs::current_path();
    fs::current_path(dir.path);
    LoadSoundEffects(sound);
    fs::current_path(before);
    for (int slot = 0; slot < kSoundCount; ++slot) {
        ASSERT_TRUE(sound.filled(slot)) << kSounds[static_cast<size_t>(slot)].file << " was never loaded";
        sound.PlaySound(slot);
        // Two frames are the whole of each sound, so nothing of it runs into the next slot's
        // check.
        EXPECT_EQ(render(2)[0], 100 * (slot + 1)) << kSounds[static_cast<size_t>(slot)].file;
    }
    EXPECT_FALSE(sound.filled(kSoundCount));
}

TEST_F(SoundSlots, ReleaseSoundEmptiesEverySlot) {
    ASSERT_TRUE(load(3, ramp(40)));
    sound.ReleaseSound();
    EXPECT_FALSE(sound.filled(3));
    EXPECT_EQ(sound.PlaySound(3), -1);
    EXPECT_EQ(render(10), std::vector<int16_t>(20, 0));
}

}  // namespace
