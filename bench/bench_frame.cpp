// What one frame of play costs, and the picture loads that happen during it.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "headless/session.h"
#include "platform/bmp.h"
#include "shell/app.h"

namespace {

struct InDataFolder {
    InDataFolder() { std::filesystem::current_path(ORQ_DATA_DIR); }
};

struct HeadlessGame {
    void frame() {
        ++frames;
        session.clock.set(static_cast<uint32_t>(1000ull * frames / 60));
        game()->Frame();
    }
    InDataFolder folder;  // first: the game reads its pictures from there
    HeadlessSession session{11};
    LatchedInput& input = session.input;
    int frames = 0;
};

void BM_Stage1Frame(benchmark::State& state) {
    HeadlessGame g;
    g.input.setKey(Key::Return, true);
    g.frame();
    g.input.setKey(Key::Return, false);
    g.input.setKey(Key::X, true);  // keep firing: shots reload their picture
    for (int i = 0; i < 900; ++i) g.frame();
    for (auto _ : state) g.frame();
}
BENCHMARK(BM_Stage1Frame)->Unit(benchmark::kMicrosecond);

void BM_TitleFrame(benchmark::State& state) {
    HeadlessGame g;
    for (auto _ : state) g.frame();
}
BENCHMARK(BM_TitleFrame)->Unit(benchmark::kMicrosecond);

// A scene change or a return to the window reloads every picture of the scene.
void BM_RestoreScene(benchmark::State& state) {
    HeadlessGame g;
    Scene& scene = game()->scenes[state.range(0)];
    for (auto _ : state) scene.Restore();
}
BENCHMARK(BM_RestoreScene)->Arg(Stage1)->Arg(StaffRollScene)->Arg(TitleScene)->Unit(benchmark::kMillisecond);

void BM_LoadPicture(benchmark::State& state, const char* file, int width, int height) {
    std::filesystem::current_path(ORQ_DATA_DIR);
    Surface surface(width, height);
    for (auto _ : state) benchmark::DoNotOptimize(loadBmp(file, surface));
}
BENCHMARK_CAPTURE(BM_LoadPicture, shot, "tama3.bmp", 12, 12)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_LoadPicture, explosion, "Exp4.bmp", 80, 80)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_LoadPicture, background, "bg01.bmp", 2462, 480)->Unit(benchmark::kMicrosecond);

}  // namespace
