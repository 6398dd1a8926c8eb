/*
 * Changes to a static renderer bump one counter shared by all renderers, which marks the batched
 * geometry as out of date; changes to other renderers leave it alone.
 */
#include "platform/render/MeshRenderer.h"

#include <algorithm>

void MeshRenderer::SetMesh(MeshPtr mesh) {
    mesh_ = std::move(mesh);
    TouchStatic();
}

void MeshRenderer::SetSharedMaterial(MaterialPtr material) {
    if (materials_.empty())
        materials_.push_back(std::move(material));
    else
        materials_.front() = std::move(material);
    TouchStatic();
}

void MeshRenderer::SetSharedMaterials(std::vector<MaterialPtr> materials) {
    materials_ = std::move(materials);
    TouchStatic();
}

const MaterialPtr& MeshRenderer::MaterialFor(size_t submesh) const {
    static const MaterialPtr none;
    if (materials_.empty()) return none;
    // With two materials, submesh 5 gets material 1.
    return materials_[std::min(submesh, materials_.size() - 1)];
}

void MeshRenderer::SetCastShadows(bool value) {
    castShadows_ = value;
    TouchStatic();
}

void MeshRenderer::SetReceiveShadows(bool value) {
    receiveShadows_ = value;
    TouchStatic();
}

void MeshRenderer::SetDrawDistance(float metres) {
    // A negative distance becomes 0, which means no limit.
    drawDistance_ = std::max(metres, 0.0f);
    TouchStatic();
}

void MeshRenderer::SetStatic(bool value) {
    if (static_ == value) return;
    // Bumped directly because both directions change the static set, while TouchStatic, called
    // before the flag is set, would miss a renderer becoming static.
    ++staticVersion_;
    static_ = value;
}

void MeshRenderer::OnEnable() {
    active_.push_back(this);
    TouchStatic();
}

void MeshRenderer::OnDisable() {
    std::erase(active_, this);
    TouchStatic();
}
