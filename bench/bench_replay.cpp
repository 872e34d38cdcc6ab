// Reading the largest replays the reader accepts, in the shapes that cost it
// most: one input run a frame (the most runs for the memory), clock lines of
// every reading a frame may make, and a file of the largest size with wide
// input lines. Counters: the file's size, what the parsed replay holds (the
// allocator's count before and after, where the C library gives it: glibc's
// mallinfo2, found by the build), and that as a multiple of the file.
#include <benchmark/benchmark.h>
#if ORQ_BENCH_MALLINFO2
#include <malloc.h>
#endif

#include <string>

#include "replay/replay_file.h"

namespace {

const std::string kHead =
    "ORQ replay\nformat 1\ngame 1.0.0\ndata 0123456789abcdef\nseed 1\nstarted 2026-12-20T05:03:12Z\n"
    "from 0 1 0 0 0 0 0 0\n";
// What the reader may hold besides the text (replay_file.cpp).
constexpr size_t kBudget = size_t{40} << 20;

std::string mostRuns() {
    const size_t runs = kBudget / sizeof(InputRun);
    std::string text = kHead;
    for (size_t i = 0; i < runs; ++i) text += i % 2 ? "k 1 -\n" : "k 1 z\n";
    return text + "end " + std::to_string(runs - 1) + " close\n";
}

std::string mostReadings() {
    const size_t lines = kBudget / (sizeof(ClockLine) + 16 + kMaxReadingsPerFrame * sizeof(int64_t));
    std::string text = kHead + "k " + std::to_string(lines) + " -\n";
    for (size_t frame = 0; frame < lines; ++frame) {
        text += "c " + std::to_string(frame);
        for (size_t r = 0; r < kMaxReadingsPerFrame; ++r) text += " 1";
        text += '\n';
    }
    return text + "end " + std::to_string(lines - 1) + " close\n";
}

std::string widestLines() {
    std::string keys;
    for (const char* k : {"up", "down", "left", "right", "space", "return", "shift", "ctrl", "tab", "a", "b", "c",
                          "d",  "e",    "f",    "g",     "h",     "i",      "j",     "k",    "l",   "m", "n", "o",
                          "p",  "q",    "r",    "s",     "t",     "u",      "v",     "w",    "x",   "y", "z"}) {
        keys += ' ';
        keys += k;
        keys += '+';
    }
    keys += " joy jx=12345 jy=54321 j1+ j2+ j3+ j4+ jstart+";
    std::string text = kHead;
    size_t lines = 0;
    while (text.size() + keys.size() + 64 < kMaxReplayBytes) {
        text += "k 1" + keys + "\n";
        ++lines;
    }
    return text + "end " + std::to_string(lines - 1) + " close\n";
}

// Bytes the allocator has handed out, large blocks (mapped apart) included.
#if ORQ_BENCH_MALLINFO2
constexpr bool kCountsHeld = true;
size_t allocated() {
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
}
#else
constexpr bool kCountsHeld = false;
size_t allocated() { return 0; }
#endif

void readLargest(benchmark::State& state, std::string (*make)()) {
    const std::string text = make();
    size_t held = 0;
    for (auto _ : state) {
        const size_t before = allocated();
        Replay replay;
        std::string error;
        if (!parseReplay(text, replay, error)) {
            state.SkipWithError(("not accepted: " + error).c_str());
            return;
        }
        held = allocated() - before;
        benchmark::DoNotOptimize(replay);
    }
    state.counters["file_MiB"] = double(text.size()) / (1 << 20);
    if (!kCountsHeld) return;
    state.counters["held_MiB"] = double(held) / (1 << 20);
    state.counters["held_per_file_byte"] = double(held) / double(text.size());
}

BENCHMARK_CAPTURE(readLargest, most_runs, mostRuns)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(readLargest, most_clock_readings, mostReadings)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(readLargest, widest_lines_16MiB, widestLines)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
