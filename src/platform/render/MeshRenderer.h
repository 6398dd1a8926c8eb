#pragma once
#include <cstdint>
#include <vector>

#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/runtime/Component.h"

// Draws a mesh at its object's transform with one material per submesh (the last material
// paints any submesh beyond the list). Plain data: it works headless, and the GL renderer, when
// there is one, draws every enabled renderer whose object is active.
//
// A static renderer promises that its object never moves; the renderer then bakes it into the
// world's batched geometry (rebuilt when a static renderer appears, goes, or changes mesh or
// materials). Terrain and roads should set castShadows off: they receive shadows only.
class MeshRenderer : public Component {
public:
    MeshRenderer() = default;
    MeshRenderer(MeshPtr mesh, MaterialPtr material) : mesh_(std::move(mesh)) {
        if (material) materials_.push_back(std::move(material));
    }

    const MeshPtr& mesh() const { return mesh_; }
    void SetMesh(MeshPtr mesh);

    // The first material, or null.
    MaterialPtr sharedMaterial() const { return materials_.empty() ? nullptr : materials_.front(); }
    void SetSharedMaterial(MaterialPtr material);
    const std::vector<MaterialPtr>& sharedMaterials() const { return materials_; }
    void SetSharedMaterials(std::vector<MaterialPtr> materials);
    // The material painting submesh `index` (the last one when the list is shorter), or null.
    const MaterialPtr& MaterialFor(size_t submesh) const;

    bool castShadows() const { return castShadows_; }
    void SetCastShadows(bool value);
    bool receiveShadows() const { return receiveShadows_; }
    void SetReceiveShadows(bool value);
    bool isStatic() const { return static_; }
    void SetStatic(bool value);
    // Beyond this many metres from the camera a static renderer is not drawn (0: no limit). The
    // batch keeps renderers of different distances in separate chunks, so dense small scenery
    // can end well before the ground and the landmarks do.
    float drawDistance() const { return drawDistance_; }
    void SetDrawDistance(float metres);

    // Every renderer that is enabled on an active object, in the order they became so.
    static const std::vector<MeshRenderer*>& active() { return active_; }
    // Changes whenever the set of static renderers or their looks change.
    static uint64_t staticVersion() { return staticVersion_; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void TouchStatic() {
        if (static_) ++staticVersion_;
    }
    MeshPtr mesh_;
    std::vector<MaterialPtr> materials_;
    bool castShadows_ = true;
    bool receiveShadows_ = true;
    bool static_ = false;
    float drawDistance_ = 0.0f;
    static inline std::vector<MeshRenderer*> active_;
    static inline uint64_t staticVersion_ = 1;
};
