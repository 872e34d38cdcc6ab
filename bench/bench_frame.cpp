// What one frame of play costs, and the picture loads that happen during it.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "game/app.h"
#include "headless/autopilot.h"
#include "headless/input_script.h"
#include "headless/session.h"
#include "platform/video/bmp.h"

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

// Stage 3 at its busiest: the boss and some fifty of its shots on the screen.
// The fight lasts a few hundred frames, hence the fixed count.
void BM_Stage3BossFrame(benchmark::State& state) {
    HeadlessGame g;
    InputScript keys;
    switchScene(TitleScene, Stage3);
    const auto playFrame = [&] {
        keepPlayerAlive(*game());
        keys.apply(autopilotKeys(*game()), g.input);
        g.frame();
    };
    for (int i = 0; i < 20000 && game()->current().list(EnemyShotList).size() < 45; ++i) playFrame();
    state.counters["enemy_shots_at_start"] = static_cast<double>(game()->current().list(EnemyShotList).size());
    for (auto _ : state) playFrame();
}
BENCHMARK(BM_Stage3BossFrame)->Iterations(300)->Unit(benchmark::kMicrosecond);

// Whole headless runs, as orq-headless makes them: the autopilot cycle through
// all three stages and the staff roll, and the title demonstration alone.
// "realtime" is how many times faster than the game's 60 frames a second.
class RunClock : public ClockSource {
public:
    explicit RunClock(const int& frame) : frame_(frame) {}
    uint32_t now() override { return waited_ + static_cast<uint32_t>(1000ull * frame_ / 60); }
    void block(uint32_t ms) override { waited_ += ms; }

private:
    const int& frame_;
    uint32_t waited_ = 0;
};

void runHeadless(int frames, uint32_t seed, bool autopilot) {
    int frame = 0;
    RunClock clock(frame);
    InputScript keys;
    HeadlessSession session(seed, nullptr, &clock);
    session.video.onNextEvent = [&]() {
        if (frame >= frames) return WindowEvent::Close;
        ++frame;
        if (!autopilot) return WindowEvent::None;
        KeySet held = autopilotKeys(session.game());
        if (frame == 10) held.insert("return");
        keepPlayerAlive(session.game());
        keys.apply(held, session.input);
        return WindowEvent::None;
    };
    session.run();
}

void BM_HeadlessRun(benchmark::State& state, int frames, uint32_t seed, bool autopilot) {
    std::filesystem::current_path(ORQ_DATA_DIR);
    for (auto _ : state) runHeadless(frames, seed, autopilot);
    state.counters["realtime"] = benchmark::Counter(frames / 60.0, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK_CAPTURE(BM_HeadlessRun, cycle, 20000, 3, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_HeadlessRun, title, 5310, 7, false)->Unit(benchmark::kMillisecond);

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
