#pragma once
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "platform/runtime/Component.h"

class MeshRenderer;

// On every traffic car: each time the traffic puts the car on the road (enables it) it is painted
// anew in one of the five traffic paints, "App/Materials/Traffic/traffic_color_01" to "_05",
// drawn at random; the paint replaces the first material of every painted part, so one car has
// one colour and its other materials (glass, lights) stay. Main thread only.
class TrafficVehicleController : public Component {
public:
    // Authored: the painted parts of the body.
    std::vector<MeshRenderer*> _meshes;

    static constexpr int kPaints = 5;
    static std::string PaintPath(int n);
    // The paint chosen at the last enabling (1..5), 0 before the first.
    int paint() const { return paint_; }

    // The draws are repeatable: one sequence per run, from this seed.
    static void ResetForTests(uint32_t seed = 1) { random_.seed(seed); }

protected:
    void OnEnable() override;

private:
    int paint_ = 0;
    static inline std::mt19937 random_{1};
};
