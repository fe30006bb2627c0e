/*
 * Checks the traffic simulation from two sides. The fixture tests lay two lanes round a player
 * transform and tick an Engine, which makes the TrafficSystem create and drive its cars; the lane
 * tests call the TrafficLane geometry directly and need no engine. Cars first exist after a Tick,
 * so settings and callbacks that shape them are set before it and cars() is read after it. A car's
 * place is a lane index plus one distance along that lane, and the tests turn this pair into
 * points, directions and gaps through the lane itself.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/math/RandomStream.h"
#include "platform/math/Rotation.h"
#include "platform/render/MeshRenderer.h"
#include "platform/sdk/TrafficCar.h"
#include "platform/sdk/TrafficSystem.h"

using namespace engine;

namespace {

// Distance from p to the nearest point of a lane.
float OffLane(const TrafficLane& lane, glm::vec3 p) { return glm::distance(lane.PointAt(lane.NearestDistance(p)), p); }

class TrafficTest : public ::testing::Test {
protected:
    void SetUp() override {
        traffic->player = &bike;
        // A long straight avenue and a ring road round the middle.
        traffic->AddLane({{0, 0, -1000}, {0, 0, 1000}});
        // The last argument closes the ring, giving four sides of 120 and a length of 480. The
        // avenue, lane 0, crosses this one, lane 1, at z = -60 and z = 60.
        traffic->AddLane({{-60, 0, -60}, {60, 0, -60}, {60, 0, 60}, {-60, 0, 60}}, true);
    }

    // Members are built in declaration order, so the engine exists before GameObject::Create makes
    // the bike and the traffic object. The other two members are a reference and a plain pointer:
    // the fixture does not own what they point to.
    Engine engine;
    Transform& bike = GameObject::Create("bike")->transform();
    TrafficSystem* traffic = GameObject::Create("Traffic")->AddComponent<TrafficSystem>();
};

TEST_F(TrafficTest, CarsDriveAlongTheirLanesNearTheCentre) {
    traffic->settings.keepRadius = 400.0f;  // none leaves the range in the time watched
    engine.Tick(0.02);
    // These pointers are used again after the run, and before[i] belongs to cars[i], so the test
    // relies on no car being replaced meanwhile.
    auto cars = traffic->cars();
    ASSERT_EQ(cars.size(), 6u);
    std::vector<float> before;
    for (TrafficCar* c : cars) before.push_back(c->distance);

    engine.RunFor(2.0, 0.02);
    for (std::size_t i = 0; i < cars.size(); ++i) {
        const TrafficCar* c = cars[i];
        const TrafficLane& lane = traffic->lanes()[static_cast<std::size_t>(c->lane)];
        glm::vec3 at = c->transform().position();
        // OffLane measures in three dimensions, so a car floating above its lane would fail as
        // well as one beside it.
        EXPECT_LT(OffLane(lane, at), 1e-3f);
        EXPECT_LE(glm::distance(at, bike.position()), traffic->settings.keepRadius + 1.0f);
        // Gap counts forwards and wraps on the ring: a car that went from 479 to 5 on the 480 long
        // ring has moved 6, where plain subtraction would give -474.
        EXPECT_GT(lane.Gap(before[i], c->distance), 1.0f) << "car " << i << " did not move forwards";
        // For unit vectors a dot product of 0.99 leaves about 8 degrees between the car's nose and
        // its lane.
        EXPECT_GT(glm::dot(c->transform().forward(), lane.DirectionAt(c->distance)), 0.99f);
    }
}

TEST_F(TrafficTest, CarsQueueWithoutRunningIntoEachOther) {
    // Ten cars instead of the six of the default settings crowd the two lanes, so that some catch
    // up with others.
    traffic->settings.carCount = 10;
    engine.Tick(0.02);
    ASSERT_EQ(traffic->cars().size(), 10u);
    int closePairs = 0;  // pairs seen within 100 m of each other on one lane
    // The slowest car ahead makes the others queue.
    for (TrafficCar* c : traffic->cars()) c->cruiseSpeed = 6.0f + 0.8f * static_cast<float>(c->lane + c->distance) / 100.0f;
    // 1500 frames of 0.02 s make 30 simulated seconds.
    for (int frame = 0; frame < 1500; ++frame) {
        engine.Tick(0.02);
        auto cars = traffic->cars();
        ASSERT_EQ(cars.size(), 10u);
        for (TrafficCar* a : cars) {
            for (TrafficCar* b : cars) {
                if (a == b || a->lane != b->lane) continue;
                const TrafficLane& lane = traffic->lanes()[static_cast<std::size_t>(a->lane)];
                // Each pair is visited in both orders. On the open avenue one order gives a
                // negative gap and is dropped below; on the ring the two gaps add up to the full
                // length, so the 100 m limit picks out the near side.
                float gap = lane.Gap(a->distance, b->distance);
                if (gap > 0.0f && gap < 100.0f) {
                    ++closePairs;
                    // Both distances refer to the same point on equally long cars, so a gap of at
                    // least one car length means the bodies do not overlap. ASSERT stops at the
                    // first collision, which makes the printed frame the one where it began.
                    ASSERT_GE(gap, traffic->settings.carSize.z) << "frame " << frame;
                }
            }
        }
    }
    // Guards against an empty success: with no close pair the gap check in the loop would never
    // have run.
    EXPECT_GT(closePairs, 0) << "no two cars ever came near each other";
}

TEST_F(TrafficTest, TrafficFollowsACentreThatMovesFarAway) {
    engine.Tick(0.02);
    // The nearest ring point is (0, 0, 60), 640 away, while the avenue runs on to z = 1000. That
    // is why the cars are all expected on lane 0 afterwards.
    bike.SetPosition({0, 0, 700});  // up the avenue, far from the ring
    engine.Tick(0.02);
    engine.Tick(0.02);
    ASSERT_EQ(traffic->cars().size(), 6u);
    for (TrafficCar* c : traffic->cars()) {
        float away = glm::distance(c->transform().position(), bike.position());
        EXPECT_LE(away, traffic->settings.keepRadius);
        // The lower bound, with 15 m of slack, catches cars that appear right beside the bike.
        EXPECT_GE(away, traffic->settings.minSpawnDistance - 15.0f);
        EXPECT_EQ(c->lane, 0);
    }
}

TEST_F(TrafficTest, DisabledTrafficParksAndHidesItsCars) {
    engine.Tick(0.02);
    ASSERT_EQ(traffic->cars().size(), 6u);
    traffic->SetEnabled(false);
    // Checked with no Tick in between: SetEnabled has to hide the cars itself, not leave it to the
    // next update.
    for (TrafficCar* c : traffic->cars()) EXPECT_FALSE(c->gameObject().activeSelf());
    std::vector<float> parked;
    for (TrafficCar* c : traffic->cars()) parked.push_back(c->distance);
    engine.RunFor(1.0, 0.02);
    auto cars = traffic->cars();
    // Exact equality is right here, since a parked car's distance must not be touched at all
    // during the 50 or so ticks.
    for (std::size_t i = 0; i < cars.size(); ++i) EXPECT_EQ(cars[i]->distance, parked[i]);

    traffic->SetEnabled(true);
    for (TrafficCar* c : traffic->cars()) EXPECT_TRUE(c->gameObject().activeSelf());
}

TEST_F(TrafficTest, NewCarsGetBoxBodiesUnlessTheSceneDecoratesThem) {
    traffic->settings.carCount = 2;
    engine.Tick(0.02);
    ASSERT_EQ(traffic->cars().size(), 2u);
    for (TrafficCar* c : traffic->cars()) {
        std::vector<MeshRenderer*> bodies;
        c->gameObject().GetComponentsInChildren<MeshRenderer>(bodies);
        // No decorateCar is set in this test, so both renderers come from the body the system
        // builds by itself.
        EXPECT_EQ(bodies.size(), 2u);
    }
}

TEST_F(TrafficTest, SceneDecoratesEveryNewCar) {
    int decorated = 0;
    // Has to be set before the first Tick, which creates the cars. The counter shows one call for
    // each car, and the tag lookup shows that the callback received the car's real object.
    traffic->decorateCar = [&](GameObject& car) {
        ++decorated;
        car.tag = "Traffic";
    };
    traffic->settings.carCount = 3;
    engine.Tick(0.02);
    EXPECT_EQ(decorated, 3);
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Traffic").size(), 3u);
}

TEST(TrafficLaneTest, MeasuresAlongOpenAndLoopedPolylines) {
    TrafficLane open({{0, 0, 0}, {0, 0, 10}, {10, 0, 10}}, false);
    TrafficLane ring({{0, 0, 0}, {0, 0, 10}, {10, 0, 10}, {10, 0, 0}}, true);
    EXPECT_FLOAT_EQ(open.length(), 20.0f);
    EXPECT_FLOAT_EQ(ring.length(), 40.0f);
    struct Case {
        const TrafficLane* lane;
        float distance;
        glm::vec3 point;
    };
    // An open lane clamps: 25 on a length of 20 gives the end point, -3 the start. A ring wraps:
    // 45 on a length of 40 is 5, and -5 is 35, halfway along the closing side at (5, 0, 0).
    for (Case c : {Case{&open, 5, {0, 0, 5}}, Case{&open, 15, {5, 0, 10}}, Case{&open, 25, {10, 0, 10}},
                   Case{&open, -3, {0, 0, 0}}, Case{&ring, 35, {5, 0, 0}}, Case{&ring, 45, {0, 0, 5}},
                   Case{&ring, -5, {5, 0, 0}}}) {
        glm::vec3 p = c.lane->PointAt(c.distance);
        EXPECT_LT(glm::distance(p, c.point), 1e-4f) << c.distance;
    }
    // The nearest point is (3, 0, 10) on the second segment, so the distance is 10 + 3 = 13; the
    // offsets in height and z do not count.
    EXPECT_NEAR(open.NearestDistance({3, 7, 11}), 13.0f, 1e-4f);
    // 2 - 38 = -36, plus the length 40, gives 4. The open lane below does not wrap, so its gap
    // keeps the sign that tells ahead from behind.
    EXPECT_FLOAT_EQ(ring.Gap(38, 2), 4.0f);
    EXPECT_FLOAT_EQ(open.Gap(8, 2), -6.0f);
}

// Lengths, directions and headings are kept per segment: they must be what the segment under
// the distance gives when worked out afresh (the heading bit for bit: cars are posed from it).
TEST(TrafficLaneTest, KeptSegmentHeadingsMatchTheSegmentUnderTheDistance) {
    // The repeated point makes a segment of length zero, which has no direction of its own and
    // must not upset its neighbours.
    const std::vector<glm::vec3> points = {{0, 0, 0}, {3, 0, 17}, {3, 0, 17}, {-20, 1, 25}, {-41, 0, -6}};
    for (bool loop : {false, true}) {
        TrafficLane lane(points, loop);
        // The walk uses the lane's own list rather than the input, so that the closing side of a
        // loop is covered too.
        const std::vector<glm::vec3>& p = lane.points();
        RandomStream random;
        random.InitState(7);
        for (int i = 0; i < 500; ++i) {
            // Half a length beyond either end brings in the clamping of open lanes and the
            // wrapping of loops.
            const float d = random.Range(-0.5f * lane.length(), 1.5f * lane.length());
            // The segment the distance falls on, walked from the start.
            float local = loop ? std::fmod(d, lane.length()) : std::clamp(d, 0.0f, lane.length());
            // fmod keeps the sign of its first argument, so a negative distance on a loop is
            // lifted by one length.
            if (local < 0.0f) local += lane.length();
            std::size_t k = 0;
            while (k + 2 < p.size() && local >= glm::distance(p[k], p[k + 1])) local -= glm::distance(p[k], p[k + 1]), ++k;
            const glm::vec3 step = p[k + 1] - p[k];
            const float len = glm::length(step);
            // Within a millimetre of a joint, rounding may choose either neighbour. This also
            // skips distances clamped to the ends of an open lane.
            if (len == 0.0f || local < 1e-3f || glm::distance(p[k], p[k + 1]) - local < 1e-3f) continue;  // on a joint
            const glm::vec3 direction = step / len;
            const TrafficLane::Placement at = lane.PlacementAt(d);
            EXPECT_EQ(lane.DirectionAt(d), direction) << d;
            EXPECT_EQ(at.rotation, LookRotation(direction)) << d;
            EXPECT_EQ(at.point, lane.PointAt(d)) << d;
            // The point gets a tolerance, unlike the heading, because the repeated subtractions of
            // the walk gather rounding errors.
            EXPECT_LT(glm::distance(at.point, p[k] + step * (local / len)), 1e-3f) << d;
        }
    }
}

// Wrapping round a loop skips fmod where it would give its input back: the gaps must be the
// plain fmod's, bit for bit, on both sides of every multiple of the length.
TEST(TrafficLaneTest, GapsRoundALoopAreThePlainRemainder) {
    TrafficLane ring({{0, 0, 0}, {0, 0, 13.3f}, {7.1f, 0, 13.3f}, {7.1f, 0, 0}}, true);
    const float length = ring.length();
    auto plain = [length](float from, float to) {
        float gap = std::fmod(to - from, length);
        return gap < 0.0f ? gap + length : gap;
    };
    RandomStream random;
    random.InitState(3);
    // The edges where a shortcut could slip: both zeros, exact multiples, and the floats next to
    // the length. From 0, -1e-7 plus the length rounds to the length itself, so the full length is
    // the expected answer there, not 0.
    std::vector<float> gaps = {0.0f, -0.0f, length, -length, std::nextafter(length, 0.0f), -std::nextafter(length, 0.0f),
                               2.0f * length, 1e-7f, -1e-7f};
    for (int i = 0; i < 400; ++i) gaps.push_back(random.Range(-3.0f * length, 3.0f * length));
    for (float gap : gaps) {
        for (float from : {0.0f, 5.5f, 1000.25f}) {
            // The sum rounds: 1000.25 + 1e-7 is 1000.25 again, a gap of 0. Both sides therefore
            // work from the two positions and not from the gap meant.
            const float to = from + gap;
            const float got = ring.Gap(from, to), want = plain(from, to);
            // Compares the sign apart because 0.0 == -0.0 holds, which the next check would let
            // through.
            EXPECT_EQ(std::signbit(got), std::signbit(want)) << from << " " << to;
            EXPECT_EQ(got, want) << from << " " << to;
        }
    }
}

}  // namespace
