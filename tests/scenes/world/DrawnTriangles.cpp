// Shared by the world tests.
#include "platform/render/MeshRenderer.h"
#include "WorldFixture.h"

namespace scenes::test {

std::size_t DrawnTriangles() {
    std::size_t total = 0;
    for (const engine::MeshRenderer* r : engine::MeshRenderer::All()) {
        if (r->mesh) total += r->mesh->triangleCount();
    }
    return total;
}

}  // namespace scenes::test
