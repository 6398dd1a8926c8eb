#pragma once
#include <vector>

#include "platform/runtime/Component.h"
#include "platform/runtime/Math.h"

// A directional light shining along its transform's forward. The renderer lights the world with
// `Light::main()` (the enabled one with the highest intensity) and, when the render settings
// allow main-light shadows and `shadows()` is on, draws its shadow map. Plain data.
class Light : public Component {
public:
    const Vector3& color() const { return color_; }
    void SetColor(const Vector3& value) { color_ = value; }
    float intensity() const { return intensity_; }
    void SetIntensity(float value) { intensity_ = value; }
    bool shadows() const { return shadows_; }
    void SetShadows(bool value) { shadows_ = value; }
    // 1 leaves shadowed ground at the ambient light only; 0 removes shadows.
    float shadowStrength() const { return shadowStrength_; }
    void SetShadowStrength(float value) { shadowStrength_ = value; }

    // Unit vector the light travels along (from the light toward the scene).
    Vector3 direction() const;

    static Light* main();

protected:
    void OnEnable() override { enabled_.push_back(this); }
    void OnDisable() override { std::erase(enabled_, this); }

private:
    Vector3 color_{1.0f, 0.96f, 0.88f};
    float intensity_ = 1.0f;
    bool shadows_ = true;
    float shadowStrength_ = 1.0f;
    static inline std::vector<Light*> enabled_;
};
