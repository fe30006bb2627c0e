/*
 * Builds the small world the grid tests share and gives them short calls to drive it. The
 * constructor links the grid manager and the walker to each other but makes no tiles, so a test
 * calls Build first. Where frames will run, Settle comes next, then Stand or SearchFrom, and
 * PathTo reads the stored result. T looks tiles up in the manager's own list, so the helpers act
 * on the same tiles as the searches.
 */
#pragma once
// A grid, a walker with its body and five markers, and helpers to name tiles by coordinates.
// Nothing is drawn; the engine runs at a fixed frame delta.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

#include "grid_demo/character.h"
#include "grid_demo/grid_manager.h"
#include "grid_demo/tile.h"
#include "grid_demo/tile_template.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/input/InputModule.h"

namespace gridtest {

using grid_demo::character;
using grid_demo::efind_path;
using grid_demo::grid_manager;
using grid_demo::tile;
using Path = std::vector<glm::ivec2>;

inline constexpr double kFrame = 1.0 / 60.0;

inline engine::Prefab BareTile() {
    return {"tile", [](engine::GameObject& root) { grid_demo::build_tile(root); }};
}

// The coordinates of a stored path.
inline Path Coordinates(const std::vector<tile*>& tiles) {
    Path out;
    for (const tile* t : tiles) out.push_back(t->xy());
    return out;
}

// Arrival leaves the walker within a thousandth of its goal.
inline bool Near(glm::vec3 a, glm::vec3 b) { return glm::distance(a, b) < 1e-3f; }

// An empty path prints as "none", so a failure message is not left blank.
inline std::string Show(const Path& path) {
    std::string s;
    for (glm::ivec2 p : path) s += "(" + std::to_string(p.x) + "," + std::to_string(p.y) + ")";
    return s.empty() ? "none" : s;
}

class GridFixture : public ::testing::Test {
protected:
    // Input state outlives a fixture, so it is cleared here and again in the destructor; a button
    // left down would otherwise reach the next test.
    GridFixture() {
        engine::Input::Reset();
        engine_.AddModule<engine::InputModule>();
        gm = engine::GameObject::Create("Grid")->AddComponent<grid_manager>();
        gm->go_pref_tile = BareTile();
        engine::GameObject* root = engine::GameObject::Create("Walker");
        walker = root->AddComponent<character>();
        engine::GameObject* body = engine::GameObject::Create("Body", &root->transform());
        walker->tr_body = &body->transform();
        for (int i = 0; i < 5; ++i) {
            engine::GameObject* marker = engine::GameObject::Create("Marker" + std::to_string(i), &root->transform());
            walker->db_moves.emplace_back(&marker->transform());
        }
        // Marker 4 starts hidden; the walk tests expect it at the target during a walk and hidden
        // again on arrival.
        walker->db_moves[4]->gameObject().SetActive(false);
        walker->gm_s = gm;
        gm->char_s = walker;
    }
    ~GridFixture() override { engine::Input::Reset(); }

    void Build(int columns, int rows) {
        gm->v2_grid = {static_cast<float>(columns), static_cast<float>(rows)};
        gm->make_grid();
    }
    tile& T(int x, int y) {
        for (const auto& t : gm->db_tiles) {
            if (t && t->xy() == glm::ivec2(x, y)) return *t;
        }
        // ADD_FAILURE lets the test run on, so a tile must still be returned; this needs a list
        // with at least one.
        ADD_FAILURE() << "no tile " << x << "," << y;
        return *gm->db_tiles.front();
    }
    void Stand(int x, int y) { walker->place_on(T(x, y)); }
    Path PathTo(int x, int y) { return Coordinates(T(x, y).db_path_lowest()); }
    // Runs the static search directly, whatever mode find_path holds.
    void SearchFrom(int x, int y) {
        Stand(x, y);
        gm->find_paths_static(*walker);
    }
    // Lets the start routine place the walker, so later placements are the test's own.
    void Settle() { engine_.RunFrames(3, kFrame); }
    void RightClick() {
        // Press and release each get their own frame, so the next call counts as a new press.
        engine::Input::FeedMouseButton(1, true);
        engine_.Tick(kFrame);
        engine::Input::FeedMouseButton(1, false);
        engine_.Tick(kFrame);
    }

    // Built before the constructor body, which creates objects in it.
    engine::Engine engine_;
    grid_manager* gm = nullptr;
    character* walker = nullptr;
};

}  // namespace gridtest
