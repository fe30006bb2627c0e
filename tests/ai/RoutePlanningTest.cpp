// Route planning over a waypoint graph: directed edges, nearest-waypoint ties, costs from the
// waypoints' current positions, the route written into the tracker's container, the authoring
// tools, and the planner's route lengths against a brute-force shortest path.
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "AiFixture.h"
#include "ai/PathFinding.h"
#include "ai/PathProgressTracker.h"
#include "ai/Waypoint.h"
#include "ai/WaypointSystem.h"
#include "platform/core/Debug.h"
#include "platform/math/RandomStream.h"

namespace aitest {
namespace {

using OrvaneVehicleAi::PathFinding;
using OrvaneVehicleAi::PathProgressTracker;
using OrvaneVehicleAi::Route;
using OrvaneVehicleAi::waypoint;
using OrvaneVehicleAi::waypointSystem;

// Builds small waypoint graphs by hand and checks the way from a query to a path: the planner
// takes the listed waypoints nearest to the vehicle and to the destination, asks the graph for the
// shortest route, and writes it as knots into the tracker's container. Links go one way and are
// stored in the waypoints, while the graph holds the list that nearest-point searches use. A
// failed plan must leave path and driver as they were. The last test compares route lengths on
// random graphs with a simple relaxation over every edge.
class RoutePlanningTest : public AiFixture {
protected:
    RoutePlanningTest() { graph_ = engine::GameObject::Create("Waypoints")->AddComponent<waypointSystem>(); }

    // Leaving out the listing gives a waypoint that links can lead to but that no nearest-waypoint
    // search can pick.
    waypoint* Add(glm::vec3 at, bool listed = true) {
        engine::GameObject* go = engine::GameObject::Create("W");
        go->transform().SetPosition(at);
        auto* w = go->AddComponent<waypoint>();
        if (listed) graph_->waypoints.emplace_back(w);
        return w;
    }
    static void Link(waypoint* from, waypoint* to) { from->connections.emplace_back(to); }
    static void Both(waypoint* a, waypoint* b) {
        Link(a, b);
        Link(b, a);
    }
    // A vehicle at `at` with a tracker on an empty container and a planner on this graph.
    PathFinding& Planner(glm::vec3 at) {
        AIVehicleController& d = Vehicle(at);
        auto* tracker = d.gameObject().AddComponent<PathProgressTracker>();
        tracker->aiVehicleController = &d;
        // A route has a start and an end, so the tracker must not wrap from its last waypoint to
        // its first.
        tracker->loopCircuit = false;
        tracker->splineContainer = std::make_shared<engine::SplineContainer>();
        // Starts switched off, so that a test can see DriveToDestination switch it on.
        tracker->SetEnabled(false);
        auto* finder = d.gameObject().AddComponent<PathFinding>();
        // The planner needs all three references: the graph to search, the vehicle for the start
        // position, and the tracker whose container receives the route.
        finder->waypointSystem = graph_;
        finder->aiVehicleController = &d;
        finder->pathProgressTracker = tracker;
        return *finder;
    }
    // The knots as stored, in the container's own space. A container without a spline gives an
    // empty list, which the tests read as no path written.
    static std::vector<glm::vec3> Knots(const PathFinding& finder) {
        std::vector<glm::vec3> out;
        if (const engine::Spline* s = finder.pathProgressTracker->splineContainer->GetSpline(0)) {
            for (const auto& k : s->knots()) out.push_back(k.position);
        }
        return out;
    }

    waypointSystem* graph_ = nullptr;
};

TEST_F(RoutePlanningTest, EdgesAreDirectedAndAMissingRouteLeavesThePathAsItWas) {
    waypoint* a = Add({0, 0, 0});
    waypoint* b = Add({0, 0, 50});
    Link(a, b);
    ASSERT_TRUE(graph_->GetShortestPath(a, b));
    EXPECT_EQ(*graph_->GetShortestPath(a, b), (Route{a, b}));
    // The link from a to b gives no way back, and no route comes back as an empty optional rather
    // than an empty route.
    EXPECT_FALSE(graph_->GetShortestPath(b, a));

    PathFinding& finder = Planner({0, 0, 49});  // nearest b; the destination's nearest is a
    // A marker path far from both waypoints: if the failed plan wrote anything, these two knots
    // would be gone.
    finder.pathProgressTracker->splineContainer->SetSpline(engine::Spline(std::vector<glm::vec3>{{5, 0, 5}, {5, 0, 9}}));
    EXPECT_FALSE(finder.FindPath({0, 0, 1}));
    EXPECT_EQ(Knots(finder), (std::vector<glm::vec3>{{5, 0, 5}, {5, 0, 9}}));

    // The waypoints and their links still exist; an empty list alone is enough to leave nothing to
    // start from.
    graph_->waypoints.clear();
    EXPECT_EQ(graph_->GetNearestWaypoint({0, 0, 0}), nullptr);
    EXPECT_FALSE(finder.FindPath({0, 0, 1})) << "an empty graph plans nothing";
}

TEST_F(RoutePlanningTest, EquallyNearWaypointsGoToTheFirstListed) {
    waypoint* east = Add({10, 0, 0});
    waypoint* west = Add({-10, 0, 0});
    EXPECT_EQ(graph_->GetNearestWaypoint({0, 0, 0}), east);
    // Moving along z keeps both at the same distance, the square root of 109, so the order of the
    // list decides again.
    EXPECT_EQ(graph_->GetNearestWaypoint({0, 0, 3}), east);
    // West is now 9.99 m away and east 10.01 m, so a real difference, however small, beats the
    // order.
    EXPECT_EQ(graph_->GetNearestWaypoint({-0.01f, 0, 0}), west);
}

TEST_F(RoutePlanningTest, MovedWaypointsChangeTheNextPlan) {
    // Two ways round from a to d; moving c in makes the way through c the shorter.
    waypoint* a = Add({0, 0, 0});
    waypoint* b = Add({30, 0, 40});
    waypoint* c = Add({-60, 0, 40});
    waypoint* d = Add({0, 0, 80});
    for (auto [from, to] : {std::pair{a, b}, {b, d}, {a, c}, {c, d}}) Link(from, to);
    // By b the way is 50 + 50 = 100 m; by c it is about 72.1 + 72.1 = 144.2 m.
    EXPECT_EQ(*graph_->GetShortestPath(a, d), (Route{a, b, d}));
    // Through c it is now about 40.3 + 40.3 = 80.6 m, less than 100. No call tells the graph about
    // the move, so lengths kept from the first search would give the wrong route.
    c->transform().SetPosition({-5, 0, 40});
    EXPECT_EQ(*graph_->GetShortestPath(a, d), (Route{a, c, d}));
}

TEST_F(RoutePlanningTest, RoutesAreWrittenInTheContainersSpaceAndLieOnTheWaypoints) {
    waypoint* a = Add({0, 0, 0});
    waypoint* b = Add({0, 0, 40});
    waypoint* c = Add({40, 0, 40});
    waypoint* off = Add({40, 0, 0}, false);  // not listed, still reachable through a link
    Both(a, b);
    Both(b, c);
    Link(c, off);
    PathFinding& finder = Planner({1, 0, -2});
    auto& container = *finder.pathProgressTracker->splineContainer;
    // The container sits at x = 10 without rotation, so a world position is stored with 10 taken
    // off its x: a at (0, 0, 0) becomes the knot (-10, 0, 0).
    container.SetPose({10, 0, 0}, glm::quat(1, 0, 0, 0));
    ASSERT_TRUE(finder.FindPath({39, 0, 38}));
    ASSERT_EQ(finder.waypoints.size(), 3u);
    EXPECT_EQ(finder.waypoints.front().get(), a);
    EXPECT_EQ(Knots(finder), (std::vector<glm::vec3>{{-10, 0, 0}, {-10, 0, 40}, {30, 0, 40}}));
    // The container's evaluation turns knots back into world positions, so the ends must land on
    // the waypoints themselves.
    EXPECT_NEAR(glm::distance(container.EvaluatePosition(0.0f), a->Position()), 0.0f, 1e-3f);
    EXPECT_NEAR(glm::distance(container.EvaluatePosition(1.0f), c->Position()), 0.0f, 1e-3f);
    EXPECT_EQ(*graph_->GetShortestPath(a, off), (Route{a, b, c, off}));

    // A destination by the vehicle's own nearest waypoint: a route of that one waypoint.
    ASSERT_TRUE(finder.FindPath({2, 0, 2}));
    EXPECT_EQ(finder.waypoints.size(), 1u);
    EXPECT_EQ(Knots(finder).size(), 1u);

    // The planner has a valid route to write but nowhere to put it: it must report this once and
    // return false.
    finder.pathProgressTracker->splineContainer.reset();
    engine::LogCapture log;
    EXPECT_FALSE(finder.FindPath({39, 0, 38}));
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "SplineContainer not assigned."), 1u);
}

TEST_F(RoutePlanningTest, AuthoringToolsPickRenameAndAlign) {
    waypoint* over = Add({0, 5, 0});
    waypoint* beyond = Add({500, 5, 0});
    // Its top face is at y = 0 and it reaches 10 m from the origin in x and z, so it lies under
    // the first waypoint but not under the one at x = 500.
    Wall({0, -0.5f, 0}, {20, 1, 20});
    EXPECT_EQ(graph_->GetWaypointAtPosition({4.9f, 5, 0}), over);
    // The pick radius is 5 m and excludes its edge: 4.9 m away is found, exactly 5 m is not.
    EXPECT_EQ(graph_->GetWaypointAtPosition({5.0f, 5, 0}), nullptr);
    graph_->RenameWaypoints();
    EXPECT_EQ(over->gameObject().name, "Waypoint 0");
    EXPECT_EQ(beyond->gameObject().name, "Waypoint 1");
    graph_->AlignWaypointsToGround();
    EXPECT_NEAR(over->Position().y, 0.0f, 1e-3f);
    EXPECT_EQ(beyond->Position(), glm::vec3(500, 5, 0)) << "nothing below within 1000 m";
}

TEST_F(RoutePlanningTest, DriveToDestinationStartsPathFollowOnlyWithARoute) {
    AIVehicleController& bare = Vehicle({0, 0, -50});
    engine::LogCapture log;
    // A vehicle without a planner must refuse, report it once and stay in the mode it was in.
    EXPECT_FALSE(bare.DriveToDestination({0, 0, 0}));
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "pathfinding component is missing on vehicle"), 1u);
    EXPECT_EQ(bare.AiMode, Mode::TargetFollow);

    waypoint* a = Add({0, 0, 0});
    waypoint* b = Add({0, 0, 60});
    waypoint* c = Add({60, 0, 60});
    Link(a, b);
    Link(b, c);
    PathFinding& finder = Planner({0, 0, -3});
    AIVehicleController& driver = *finder.aiVehicleController;
    // Stopped beforehand, so that the checks below show a successful plan releasing both the stop
    // and the steering.
    driver.StopVehicleAndDisableSteering();
    EXPECT_TRUE(driver.DriveToDestination({60, 0, 70}));
    EXPECT_EQ(driver.AiMode, Mode::PathFollow);
    EXPECT_FALSE(driver.stopVehicle);
    EXPECT_TRUE(driver.canSteer);
    EXPECT_TRUE(finder.pathProgressTracker->enabled());
    // The vehicle is nearest to the start of the route, so progress is the usual 15 m lead from
    // distance 0.
    EXPECT_NEAR(finder.pathProgressTracker->progressDistance, 15.0f, 0.5f);

    // From beyond c there is no way back to a: nothing changes, the old route stays.
    PathFinding& stranded = Planner({70, 0, 60});
    AIVehicleController& other = *stranded.aiVehicleController;
    // Stopped as well, but here the stop must outlast the failed plan.
    other.StopVehicleAndDisableSteering();
    EXPECT_FALSE(other.DriveToDestination({0, 0, -3}));
    EXPECT_EQ(other.AiMode, Mode::TargetFollow);
    EXPECT_TRUE(other.stopVehicle);
    EXPECT_TRUE(Knots(stranded).empty());
}

// Shortest distances by relaxing every edge until nothing changes (Bellman-Ford).
std::vector<float> BruteForceDistances(const std::vector<waypoint*>& nodes, int start) {
    const float inf = std::numeric_limits<float>::infinity();
    std::vector<float> dist(nodes.size(), inf);
    dist[static_cast<std::size_t>(start)] = 0.0f;
    // Finds a node's place by a linear search. Each link must lead to a node in the list, since
    // the result is used as an index into dist.
    auto index = [&](const waypoint* w) {
        for (std::size_t i = 0; i < nodes.size(); ++i)
            if (nodes[i] == w) return i;
        return nodes.size();
    };
    // A shortest path over n nodes has at most n - 1 edges, and each round settles at least one
    // more edge of it, so n rounds are enough.
    for (std::size_t round = 0; round < nodes.size(); ++round) {
        bool changed = false;
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            if (dist[i] == inf) continue;
            for (const auto& link : nodes[i]->connections) {
                const std::size_t j = index(link.get());
                const float d = dist[i] + glm::distance(nodes[i]->Position(), link->Position());
                // The margin keeps float rounding from passing as an improvement and causing extra
                // rounds. It can leave a distance slightly too long, which the tolerance of the
                // final comparison absorbs.
                if (d < dist[j] - 1e-4f) {
                    dist[j] = d;
                    changed = true;
                }
            }
        }
        if (!changed) break;
    }
    return dist;
}

TEST_F(RoutePlanningTest, RouteLengthsEqualABruteForceShortestPathOnRandomGraphs) {
    for (std::uint32_t seed : {1u, 7u, 42u}) {
        SCOPED_TRACE(seed);
        // Empties the list for the next seed. Earlier waypoints are neither listed nor linked from
        // new ones, so no search can reach them.
        graph_->waypoints.clear();
        engine::RandomStream random(seed);
        std::vector<waypoint*> nodes;
        const int count = 250 + static_cast<int>(seed % 100);
        for (int i = 0; i < count; ++i) {
            // Values in braces are evaluated from left to right, so the draws go to x, y and z in
            // a fixed order for each seed.
            nodes.push_back(Add({random.Range(-500.0f, 500.0f), random.Range(0.0f, 20.0f), random.Range(-500.0f, 500.0f)}));
        }
        // Sparse directed links, mostly to near neighbours in creation order, so some
        // waypoints cannot be reached.
        for (int i = 0; i < count; ++i) {
            const int links = random.Range(0, 5);
            for (int k = 0; k < links; ++k) {
                // The upper bound is exclusive, as the use of Range(0, count) as an index
                // requires. Four links in five lead 1 to 11 places ahead, wrapping past the end of
                // the list, and the others go anywhere.
                const int j = random.value() < 0.8f ? (i + random.Range(1, 12)) % count : random.Range(0, count);
                if (j != i) Link(nodes[static_cast<std::size_t>(i)], nodes[static_cast<std::size_t>(j)]);
            }
        }
        int reached = 0;
        int unreachable = 0;
        for (int trial = 0; trial < 6; ++trial) {
            const int s = random.Range(0, count);
            const std::vector<float> expected = BruteForceDistances(nodes, s);
            // Every seventh goal keeps the run short. The start can be among them; its distance is
            // then 0 and its route a single waypoint.
            for (int g = 0; g < count; g += 7) {
                const auto route = graph_->GetShortestPath(nodes[static_cast<std::size_t>(s)], nodes[static_cast<std::size_t>(g)]);
                const float want = expected[static_cast<std::size_t>(g)];
                // Unreachable has to agree on both sides: where relaxation found no way, a route
                // from the graph is an error too.
                if (want == std::numeric_limits<float>::infinity()) {
                    EXPECT_FALSE(route) << s << " -> " << g;
                    ++unreachable;
                    continue;
                }
                ASSERT_TRUE(route) << s << " -> " << g;
                ++reached;
                EXPECT_EQ(route->front(), nodes[static_cast<std::size_t>(s)]);
                EXPECT_EQ(route->back(), nodes[static_cast<std::size_t>(g)]);
                // Right ends and the right length don't prove a route, so each pair of neighbours
                // must also be joined by a link in the driving direction.
                for (std::size_t k = 1; k < route->size(); ++k) {
                    const auto& links = (*route)[k - 1]->connections;
                    EXPECT_TRUE(std::any_of(links.begin(), links.end(), [&](const auto& l) { return l.get() == (*route)[k]; }))
                        << "every step of a route follows a link";
                }
                // Relative to the length, but never tighter than 1e-3, so that short routes and
                // the zero-length one don't fail on rounding.
                EXPECT_NEAR(waypointSystem::RouteLength(*route), want, 1e-3f * std::max(1.0f, want));
            }
        }
        // Guards the test itself: graphs that were all connected or all broken would leave one of
        // the two branches above unchecked.
        EXPECT_GT(reached, 20);
        EXPECT_GT(unreachable, 0);
    }
}

}  // namespace
}  // namespace aitest
