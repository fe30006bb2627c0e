#pragma once
// Draws a mesh with a material at its object's transform.
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/Primitives.h"

namespace engine {

class MeshRenderer : public Component {
public:
    MeshRenderer() = default;
    explicit MeshRenderer(std::shared_ptr<const Mesh> m, Material mat = {}) : mesh(std::move(m)), material(mat) {}
    explicit MeshRenderer(PrimitiveType primitive, Material mat = {}) : mesh(Primitives::Get(primitive)), material(mat) {}
    ~MeshRenderer() override;

    std::shared_ptr<const Mesh> mesh;  // null draws nothing
    Material material;
    bool castShadows = true;     // drawn into the shadow map
    bool receiveShadows = true;  // darkened by other objects' shadows

    void OnEnable() override;
    void OnDisable() override;

    // Enabled renderers on active objects, in the order they were enabled.
    static const std::vector<MeshRenderer*>& All();
};

}  // namespace engine
