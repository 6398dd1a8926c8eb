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
    // Not drawn (nor its shadow) when the camera is farther than this many metres from its
    // bounds; 0 or less: drawn as far as the view reaches. Small scenery (trees, bushes, fences)
    // sets it, so the far land costs only its ground: on software GL every vertex is shaded on
    // the main thread, and the fog has mostly hidden such things by then.
    float cullDistance() const { return cullDistance_; }
    void SetCullDistance(float metres);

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
    float cullDistance_ = 0.0f;
    static inline std::vector<MeshRenderer*> active_;
    static inline uint64_t staticVersion_ = 1;
};
