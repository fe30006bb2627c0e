#pragma once
// A spline placed in the world by its object: the container evaluates through the object's
// transform, so moving the object moves the path. AI riders read their path from here.
#include "platform/core/Component.h"
#include "platform/math/SplineContainer.h"

namespace scenes {

class SplinePath : public engine::Component {
public:
    // Splines authored in this object's space. Copies of it keep following this object only
    // while it lives; after that they stand where the object last was.
    engine::SplineContainer container;

    // Ties the container to this object's transform (Awake does it too; repeating is harmless).
    void Bind();
    void Awake() override { Bind(); }

    // Length of the first spline (m), 0 without one.
    float Length() const;
};

}  // namespace scenes
