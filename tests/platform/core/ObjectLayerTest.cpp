#include <gtest/gtest.h>

#include "platform/core/ObjectLayer.h"

namespace engine {
namespace {

// Physics trusts the count: a layer that changed without counting would leave a collider
// filtered as it was.
TEST(ObjectLayerTest, ReadsAsAnIntAndCountsEveryAssignmentThatChangesIt) {
    ObjectLayer a;
    ObjectLayer b = 8;
    EXPECT_EQ(static_cast<int>(a), 0);
    EXPECT_EQ(1 << b, 256);

    const unsigned long long start = ObjectLayer::changes();
    a = 0;  // the same layer again
    EXPECT_EQ(ObjectLayer::changes(), start);
    a = 3;
    EXPECT_EQ(ObjectLayer::changes(), start + 1);
    a = b;  // from another object's layer
    EXPECT_EQ(a.value(), 8);
    EXPECT_EQ(ObjectLayer::changes(), start + 2);
    b = a;
    EXPECT_EQ(ObjectLayer::changes(), start + 2);
}

}  // namespace
}  // namespace engine
