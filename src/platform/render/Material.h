#pragma once
#include <memory>
#include <string>

#include "platform/runtime/Math.h"

// A flat colour, lit by the main light, plus an optional emission that light does not change
// (lamps, signs). Shared: many renderers may hold one material; change a renderer's look by
// giving it another material (materials register as assets by path, e.g.
// "App/Materials/Traffic/traffic_color_01"). Editing a shared material's colour changes every
// renderer that holds it.
class Material {
public:
    Material() = default;
    explicit Material(const Vector4& color, const Vector3& emission = Vector3(0.0f), std::string name = {})
        : name_(std::move(name)), color_(color), emission_(emission) {}

    static std::shared_ptr<Material> Create(const Vector4& color, const Vector3& emission = Vector3(0.0f),
                                            std::string name = {}) {
        return std::make_shared<Material>(color, emission, std::move(name));
    }
    // 0..255 components, as colours are usually written down.
    static Vector4 Rgb(int r, int g, int b, int a = 255) {
        return Vector4(static_cast<float>(r), static_cast<float>(g), static_cast<float>(b),
                       static_cast<float>(a)) /
               255.0f;
    }

    const std::string& name() const { return name_; }
    const Vector4& color() const { return color_; }
    void SetColor(const Vector4& color) {
        color_ = color;
        ++version_;
    }
    const Vector3& emission() const { return emission_; }
    void SetEmission(const Vector3& emission) {
        emission_ = emission;
        ++version_;
    }
    // Bumped by every change, so batched static geometry can tell it must be rebuilt.
    uint64_t version() const { return version_; }

private:
    std::string name_;
    Vector4 color_{1.0f};
    Vector3 emission_{0.0f};
    uint64_t version_ = 1;
};

using MaterialPtr = std::shared_ptr<Material>;
