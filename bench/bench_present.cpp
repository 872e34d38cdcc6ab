// The window-surface path: our scaler from the RGB565 frame into a window's
// 32-bit pixels at 1x, 2x and 3x, in a letterboxed full-HD window and at a
// fractional size; and the frame pacing over 600 frames on the real clock.
#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <random>
#include <vector>

#include "platform/system/frame_pacer.h"
#include "platform/video/scaler.h"

namespace {

void BM_ScaleFrame(benchmark::State& state) {
    const int windowWidth = static_cast<int>(state.range(0)), windowHeight = static_cast<int>(state.range(1));
    Surface frame(640, 480);
    std::mt19937 rng(1);
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) frame.setPixel(x, y, static_cast<uint16_t>(rng()));
    const int pitch = windowWidth * 4;
    std::vector<uint8_t> window(static_cast<size_t>(pitch) * windowHeight);
    const PixelTarget target{window.data(), pitch, windowWidth, windowHeight, PixelLayout{}};
    const PixelRect where = fitFrame(windowWidth, windowHeight);
    for (auto _ : state) {
        scaleFrame(frame, target, where);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * where.w * where.h * 4);
}
BENCHMARK(BM_ScaleFrame)
    ->Args({640, 480})
    ->Args({1280, 960})
    ->Args({1920, 1440})
    ->Args({1920, 1080})
    ->Args({1000, 700})
    ->Unit(benchmark::kMicrosecond);

// 600 frames should take 10.0 s; the counters say how far off and how much
// processor time the waiting took. The page's pacer waits for the browser's
// paint, and the build for node has no browser (ORQ_BENCH_PACER 0).
void BM_Pace600Frames(benchmark::State& state) {
    if (!ORQ_BENCH_PACER) {
        state.SkipWithError("the frame pacer waits for a browser's paint");
        return;
    }
    for (auto _ : state) {
        const std::clock_t cpu = std::clock();
        const auto start = std::chrono::steady_clock::now();
        FramePacer pacer;
        for (int i = 0; i < 600; ++i) pacer.wait();
        state.counters["seconds"] = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.counters["cpu_ms"] = 1000.0 * (std::clock() - cpu) / CLOCKS_PER_SEC;
    }
}
BENCHMARK(BM_Pace600Frames)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
