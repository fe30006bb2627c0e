// The grid demo's searches on square grids of 10 to 100 tiles a side, open and walled, with
// the walker in the middle: the static search after an arrival, and a hover in mode on_hover
// (search toward the far corner plus the recolouring of every tile). Beside them the
// depth-first search the demo was designed with, on the sizes where it finishes in reasonable
// time (it grows like the side to the fourth power: about 2 s per search on 50 × 50).
#include <benchmark/benchmark.h>

#include <memory>
#include <random>

#include "grid_demo/DepthFirstReference.h"  // tests/grid_demo
#include "grid_demo/character.h"
#include "grid_demo/grid_manager.h"
#include "grid_demo/tile.h"
#include "grid_demo/tile_template.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace {

using grid_demo::tile;

constexpr double kWallDensity = 0.25;  // share of inner edges walled in the walled grids

// A grid of side × side tiles, walled at random with a fixed seed when `walled`.
class BenchGrid {
public:
    BenchGrid(int side, bool walled) : side_(side) {
        grid = engine::GameObject::Create("Grid")->AddComponent<grid_demo::grid_manager>();
        grid->go_pref_tile = {"tile", [](engine::GameObject& root) { grid_demo::build_tile(root); }};
        grid->v2_grid = {static_cast<float>(side), static_cast<float>(side)};
        grid->make_grid();
        if (walled) {
            std::mt19937 rng(1234);
            std::bernoulli_distribution wall(kWallDensity);
            for (const auto& t : grid->db_tiles) {
                for (int s : {1, 2}) {
                    if (wall(rng)) t->add_wall(s);
                }
            }
        }
        walker = engine::GameObject::Create("Walker")->AddComponent<grid_demo::character>();
        walker->gm_s = grid;
        grid->char_s = walker;
        walker->place_on(At(side / 2, side / 2));
    }
    tile& At(int x, int y) const { return *grid->db_tiles[static_cast<std::size_t>(x * side_ + y)]; }
    tile& FarCorner() const { return At(side_ - 1, side_ - 1); }

    grid_demo::grid_manager* grid = nullptr;
    grid_demo::character* walker = nullptr;

private:
    int side_;
};

void Label(benchmark::State& state) {
    state.SetLabel(std::to_string(state.range(0)) + "x" + std::to_string(state.range(0)) +
                   (state.range(1) ? " walled" : " open"));
}

void BM_StaticSearch(benchmark::State& state) {
    engine::Engine engine;
    BenchGrid g(static_cast<int>(state.range(0)), state.range(1) != 0);
    for (auto _ : state) {
        g.grid->find_paths_static(*g.walker);
        benchmark::DoNotOptimize(g.FarCorner().path_length());
    }
    Label(state);
}

void BM_HoverSearch(benchmark::State& state) {
    engine::Engine engine;
    BenchGrid g(static_cast<int>(state.range(0)), state.range(1) != 0);
    g.grid->find_path = grid_demo::efind_path::on_hover;
    for (auto _ : state) {
        g.grid->hover_tile(&g.FarCorner());
        benchmark::DoNotOptimize(g.FarCorner().path_length());
    }
    Label(state);
}

void BM_DepthFirstStaticSearch(benchmark::State& state) {
    engine::Engine engine;
    BenchGrid g(static_cast<int>(state.range(0)), state.range(1) != 0);
    for (auto _ : state) {
        auto paths = gridtest::DepthFirstReference::Static(*g.walker->tile_s, {});
        benchmark::DoNotOptimize(paths.size());
    }
    Label(state);
}

void BM_DepthFirstHoverSearch(benchmark::State& state) {
    engine::Engine engine;
    BenchGrid g(static_cast<int>(state.range(0)), state.range(1) != 0);
    for (auto _ : state) {
        auto path = gridtest::DepthFirstReference::Toward(*g.walker->tile_s, g.FarCorner(), false);
        benchmark::DoNotOptimize(path.size());
    }
    Label(state);
}

void Sizes(benchmark::internal::Benchmark* b) {
    for (int walled : {0, 1}) {
        for (int side : {10, 20, 50, 100}) b->Args({side, walled});
    }
}

void ReferenceSizes(benchmark::internal::Benchmark* b) {
    for (int walled : {0, 1}) {
        for (int side : {10, 20}) b->Args({side, walled});
    }
}

}  // namespace

BENCHMARK(BM_StaticSearch)->Apply(Sizes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HoverSearch)->Apply(Sizes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DepthFirstStaticSearch)->Apply(ReferenceSizes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DepthFirstHoverSearch)->Apply(ReferenceSizes)->Unit(benchmark::kMicrosecond);
// One search each where the depth-first search still finishes: the static one in seconds on
// 50 × 50; toward the far corner its first route already leads straight there, so bounding
// by it keeps that search to milliseconds even on 100 × 100.
BENCHMARK(BM_DepthFirstStaticSearch)->Args({50, 0})->Args({50, 1})->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DepthFirstHoverSearch)
    ->Args({50, 0})
    ->Args({50, 1})
    ->Args({100, 0})
    ->Args({100, 1})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
