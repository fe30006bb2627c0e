// Start-up and whole-run figures of the real executable: exec to the first presented frame
// against a bare SDL2 + OpenGL program (paired per repetition, medians), and the headless
// real-time factor of each scene (game seconds per wall second of the run loop, median).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/Median.h"
#include "support/Spawn.h"

namespace {

using namespace benchsupport;
using Clock = std::chrono::steady_clock;

constexpr int kRepetitions = 7;
// Both programs have to print this text for their start to be measured. If either changes its
// wording, the wait runs into its timeout.
const char* const kFirstFrame = "first frame presented";

// A fresh data folder for the game, so a run neither reads nor changes the player's own files. It
// is deleted with its contents when the benchmark function returns, on the early returns too.
struct TempFolder {
    std::filesystem::path path;
    TempFolder() {
        // A writable array, because mkdtemp replaces the X characters in place with a unique
        // suffix.
        char pattern[] = "/tmp/bikegame-bench-XXXXXX";
        path = ::mkdtemp(pattern);
    }
    ~TempFolder() { std::filesystem::remove_all(path); }
};

// Without a display the offscreen driver gives both programs the same real GL context.
std::vector<std::string> WindowEnvironment() {
    // OpenAL Soft's null driver plays into nothing, so the runs need no sound device.
    std::vector<std::string> env{"ALSOFT_DRIVERS=null"};
    if (!std::getenv("DISPLAY")) env.push_back("SDL_VIDEODRIVER=offscreen");
    return env;
}

// Milliseconds from exec to the first-frame line; negative when it never came.
double TimeToFirstFrame(const std::string& program, const std::vector<std::string>& args) {
    // The clock starts before the spawn, so creating the process and loading its libraries count
    // as start-up.
    const auto start = Clock::now();
    Spawned child = Spawn(program, args, WindowEnvironment());
    const bool seen = WaitForLine(child, kFirstFrame, std::chrono::seconds(30));
    // Read before Stop, so the time taken to shut the child down is left out.
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    Stop(child);
    return seen ? ms : -1.0;
}

void BM_ExecToFirstFrame(benchmark::State& state) {
    TempFolder data;
    std::vector<double> game, bare, ratio;
    for (auto _ : state) {
        for (int r = 0; r < kRepetitions; ++r) {
            // The bare program runs right before the game in each repetition, so both see much the
            // same machine load and their ratio is steadier than either time.
            const double b = TimeToFirstFrame(BARE_WINDOW_EXE, {});
            const double g = TimeToFirstFrame(BIKEGAME_EXE, {"--data-dir", data.path.string(), "--log-level", "info"});
            // A missing first frame comes back as -1, and one such run ends the whole benchmark
            // instead of entering the medians.
            if (b <= 0.0 || g <= 0.0) {
                state.SkipWithError("no first frame: is there an OpenGL 3.3 context here?");
                return;
            }
            game.push_back(g);
            bare.push_back(b);
            ratio.push_back(g / b);
        }
        state.SetIterationTime(Median(game) * 1e-3);
    }
    state.counters["game_ms"] = Median(game);
    state.counters["bare_ms"] = Median(bare);
    state.counters["vs_bare"] = Median(ratio);
}

// Runs the game without a window for 30 game seconds, three times, and reads the timing summary it
// prints as JSON.
void BM_HeadlessRealTimeFactor(benchmark::State& state, const std::string& scene) {
    TempFolder data;
    std::vector<double> factors, wall;
    for (auto _ : state) {
        for (int r = 0; r < 3; ++r) {
            Spawned child = Spawn(BIKEGAME_EXE, {"--headless", "--scene", scene, "--seconds", "30", "--data-dir",
                                                 data.path.string(), "--log-level", "off"});
            // Starts as a failure, so only an exit code of 0 filled in by ReadAll counts as
            // success.
            int code = -1;
            const std::string out = ReadAll(child, &code);
            // Parsing starts at the first brace, which skips anything printed before the summary.
            // The last argument turns off exceptions, so bad JSON gives a discarded value that is
            // checked below.
            const auto summary = nlohmann::json::parse(out.substr(out.find('{')), nullptr, false);
            if (code != 0 || summary.is_discarded()) {
                state.SkipWithError("the headless run failed");
                return;
            }
            const double real = summary["realSeconds"].get<double>();
            wall.push_back(real);
            // The floor avoids dividing by zero. 30 game seconds in 0.5 real seconds give a factor
            // of 60.
            factors.push_back(summary["gameSeconds"].get<double>() / std::max(real, 1e-9));
        }
        // Already in seconds, so unlike the start-up benchmark there is no scaling.
        state.SetIterationTime(Median(wall));
    }
    state.counters["real_time_factor"] = Median(factors);
}

}  // namespace

BENCHMARK(BM_ExecToFirstFrame)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_HeadlessRealTimeFactor, TestRide, std::string("TestRide"))->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_HeadlessRealTimeFactor, Arena, std::string("Arena"))->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_HeadlessRealTimeFactor, OpenWorld, std::string("OpenWorld"))->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_HeadlessRealTimeFactor, MainMenu, std::string("MainMenu"))->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_HeadlessRealTimeFactor, GridDemo, std::string("GridDemo"))->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
