#include "scenes/world/SplinePath.h"

#include "platform/core/Ref.h"
#include "platform/core/Transform.h"

namespace scenes {

void SplinePath::Bind() {
    // A weak handle, so a container copied out of a destroyed path never reads freed memory.
    engine::Ref<engine::Transform> source(&transform());
    glm::mat4 last = transform().localToWorldMatrix();
    container.SetLocalToWorld(last);
    container.SetTransformSource([source, last]() mutable {
        if (const engine::Transform* t = source.get()) last = t->localToWorldMatrix();
        return last;
    });
}

float SplinePath::Length() const {
    const engine::Spline* spline = container.GetSpline(0);
    return spline ? spline->GetLength() : 0.0f;
}

}  // namespace scenes
