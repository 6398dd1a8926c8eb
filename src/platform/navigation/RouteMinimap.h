#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/runtime/Component.h"
#include "platform/runtime/Math.h"
#include "platform/runtime/Ref.h"

class Image;
class RoadGraph;
class RouteNavigator;
class Transform;

// The route guidance's map display: a round map in a corner of the screen, drawn from the road
// graph (roads, the places), with the route, the destination and the truck's arrow in its
// centre. It turns with the reference camera, so "up" on it is where the camera looks; the
// driving views' camera is handed to it whenever the active view changes (SetReferenceCamera).
// It draws into the picture `spriteName` of the SpriteLibrary, which `image` shows, every few
// frames: the roads are drawn once into a map of the whole world, and each refresh only turns
// and cuts that map and adds what moves. Main thread only.
class RouteMinimap : public Component {
public:
    // Authored by the scene builder.
    const RoadGraph* roads = nullptr;
    RouteNavigator* navigator = nullptr;
    std::vector<Vector3> places;  // the points of the world, drawn as squares
    Image* image = nullptr;
    std::string spriteName = "minimap";
    int pixels = 224;       // the picture's side
    float span = 440.0f;    // metres across the picture
    int refreshEvery = 10;  // frames

    void SetReferenceCamera(Transform* camera);
    Transform* referenceCamera() const;

    // Where a world point falls on the picture now (pixels, y from the top), as last drawn.
    Vector2 WorldToPixel(const Vector3& world) const;
    // The picture's pixel (r, g, b, a) as last drawn.
    std::array<uint8_t, 4> PixelAt(int x, int y) const;
    int redraws() const { return redraws_; }
    // Draws now (tests; the component redraws by itself every `refreshEvery` frames).
    void Redraw();

    static constexpr std::array<uint8_t, 3> kRoad{150, 150, 156};
    static constexpr std::array<uint8_t, 3> kRoute{40, 200, 255};
    static constexpr std::array<uint8_t, 3> kArrow{255, 255, 255};
    static constexpr std::array<uint8_t, 3> kPlace{240, 150, 40};
    static constexpr std::array<uint8_t, 3> kDestination{230, 50, 45};

protected:
    void Update() override;

private:
    void BuildBase();
    void Disc(std::vector<uint8_t>& rgba, Vector2 c, float r, std::array<uint8_t, 3> colour) const;
    void Line(std::vector<uint8_t>& rgba, Vector2 a, Vector2 b, float halfWidth,
              std::array<uint8_t, 3> colour) const;

    Ref<GameObject> camera_;
    std::vector<uint8_t> base_;  // the whole world, a palette index per baseScale_ metres
    int baseSize_ = 0;
    float baseScale_ = 1.0f;
    Vector3 baseOrigin_{0.0f};  // world position of the base's pixel (0, 0)
    std::vector<uint8_t> picture_;
    Vector3 centre_{0.0f};
    float heading_ = 0.0f;  // radians, the camera's
    int redraws_ = 0;
};
