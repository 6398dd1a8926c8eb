#pragma once
#include <vector>

#include "platform/runtime/Component.h"
#include "platform/runtime/Math.h"
#include "platform/runtime/Ref.h"

class GameObject;
class MeshRenderer;
class RoadGraph;
class Transform;

// Route guidance: the shortest road route from the player to a target point, drawn as a bright
// line along the right-hand lane. The line shrinks behind the player as it drives; when the
// player leaves the route (another turn taken, a reset elsewhere) the route is found again from
// where it is. The destination marker (authored, optional) stands at the target, across the road
// it is on. A minimap (RouteMinimap) reads the route from here. Main thread only.
class RouteNavigator : public Component {
public:
    // Authored by the scene builder.
    const RoadGraph* roads = nullptr;
    float laneOffset = 2.25f;
    float offRouteDistance = 12.0f;  // metres from the route that count as having left it
    float lineWidth = 1.1f;
    GameObject* marker = nullptr;  // the destination's gate

    void SetPlayer(Transform* player);
    Transform* player() const;
    // The navigator's target point; the route is found at once when the player is known.
    void SetTarget(const Vector3& target);
    bool hasTarget() const { return hasTarget_; }
    Vector3 target() const { return target_; }

    // The route from the player to the target along the right-hand lane, as drawn.
    const std::vector<Vector3>& route() const { return route_; }
    // How many times the route was found (the first time and each time the player left it).
    int searches() const { return searches_; }
    // Distance from a point to the route's line (flat), or a large number without a route.
    float DistanceToRoute(const Vector3& p) const;

protected:
    void Awake() override;
    void Update() override;

private:
    void Find();
    void Draw();
    void PlaceMarker();

    Ref<GameObject> player_;
    Vector3 target_{0.0f};
    bool hasTarget_ = false;
    std::vector<Vector3> route_;
    int searches_ = 0;
    MeshRenderer* line_ = nullptr;
    float drawnLength_ = -1.0f;
};
