#include "platform/navigation/RouteNavigator.h"

#include <algorithm>
#include <cmath>

#include "platform/log/EngineLog.h"
#include "platform/navigation/RoadGraph.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ProceduralMeshes.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Time.h"

namespace {

constexpr int kCheckEvery = 3;        // frames between checks of the player against the route
constexpr float kRedrawAfter = 1.5f;  // metres driven along it before the line is shortened
constexpr float kLineAhead = 6.0f;    // the line starts this far ahead of the truck's origin

Vector3 Flat(const Vector3& v) {
    return Vector3(v.x, 0.0f, v.z);
}

// Nearest point of a polyline to `p`: the segment's index, the point, the distance.
struct Nearest {
    size_t segment = 0;
    Vector3 point{0.0f};
    float distance = 1e30f;
};
Nearest NearestOn(const std::vector<Vector3>& line, const Vector3& p) {
    Nearest best;
    const Vector3 q = Flat(p);
    for (size_t i = 0; i + 1 < line.size(); ++i) {
        const Vector3 a = Flat(line[i]), ab = Flat(line[i + 1]) - a;
        const float len2 = glm::dot(ab, ab);
        const float t = len2 > 0.0f ? std::clamp(glm::dot(q - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
        const Vector3 c = a + ab * t;
        const float d = glm::length(q - c);
        if (d < best.distance) best = {i, c, d};
    }
    return best;
}

}  // namespace

void RouteNavigator::Awake() {
    GameObject* o = GameObject::Create("RouteLine", gameObject());
    // Emissive, so the line reads in shadow as well as in sun.
    line_ = o->AddComponent<MeshRenderer>(
        nullptr, Material::Create(Material::Rgb(40, 200, 255), Vector3(0.1f, 0.5f, 0.7f)));
    line_->SetCastShadows(false);
    if (marker) marker->SetActive(false);
}

Transform* RouteNavigator::player() const {
    return player_ ? &player_->transform() : nullptr;
}

void RouteNavigator::SetPlayer(Transform* player) {
    player_ = player ? &player->gameObject() : nullptr;
    if (hasTarget_) Find();
}

void RouteNavigator::SetTarget(const Vector3& target) {
    target_ = target;
    hasTarget_ = true;
    PlaceMarker();
    if (player_) Find();
}

float RouteNavigator::DistanceToRoute(const Vector3& p) const {
    return route_.size() >= 2 ? NearestOn(route_, p).distance : 1e30f;
}

void RouteNavigator::Find() {
    route_.clear();
    if (!roads || !player_ || !hasTarget_) return;
    const std::vector<Vector3> centre = roads->Route(Flat(player_->transform().position()), Flat(target_));
    if (centre.size() >= 2) route_ = RoadGraph::OffsetToRight(centre, laneOffset);
    ++searches_;
    if (searches_ > 1)
        EngineLog::Write(LogSeverity::Info, "[RouteNavigator/Find]: the route is found again, " +
                                                std::to_string(static_cast<int>(RoadGraph::Length(route_))) +
                                                " m");
    Draw();
}

void RouteNavigator::Draw() {
    if (!line_) return;
    if (route_.size() < 2) {
        line_->SetMesh(nullptr);
        drawnLength_ = -1.0f;
        return;
    }
    // From a little ahead of the truck, so the line never shows behind its cab.
    std::vector<Vector3> lifted;
    lifted.reserve(route_.size());
    float skip = kLineAhead;
    for (size_t i = 0; i < route_.size(); ++i) {
        Vector3 p = Flat(route_[i]);
        if (i + 1 < route_.size() && skip > 0.0f) {
            const float leg = glm::length(Flat(route_[i + 1]) - p);
            if (leg <= skip) {
                skip -= leg;
                continue;
            }
            p += (Flat(route_[i + 1]) - p) * (skip / leg);
            skip = 0.0f;
        }
        // Above the road's painted layers (asphalt, junction patches and markings reach 0.09 m).
        lifted.push_back(p + Vector3(0.0f, 0.12f, 0.0f));
    }
    if (lifted.size() < 2) {
        line_->SetMesh(nullptr);
        drawnLength_ = RoadGraph::Length(route_);
        return;
    }
    line_->SetMesh(ProceduralMeshes::RoadStrip(lifted, lineWidth));
    drawnLength_ = RoadGraph::Length(route_);
}

void RouteNavigator::PlaceMarker() {
    if (!marker) return;
    Vector3 across(1.0f, 0.0f, 0.0f);
    if (roads && !roads->roads().empty()) {
        const RoadGraph::RoadPoint at = roads->NearestRoadPoint(target_);
        const RoadGraph::Road& r = roads->roads()[static_cast<size_t>(at.road)];
        across = Flat(roads->nodes()[static_cast<size_t>(r.b)].position -
                      roads->nodes()[static_cast<size_t>(r.a)].position);
        if (glm::length(across) > 1e-3f) across = glm::normalize(across);
    }
    // The gate's posts stand either side of the road: its +z runs along the road.
    marker->transform().SetPositionAndRotation(
        Flat(target_), math::Euler({0.0f, glm::degrees(std::atan2(across.x, across.z)), 0.0f}));
    marker->SetActive(true);
}

void RouteNavigator::Update() {
    if (!player_ || !hasTarget_ || Time::frameCount() % kCheckEvery != 0) return;
    const Vector3 p = player_->transform().position();
    if (route_.size() < 2) {
        Find();
        return;
    }
    const Nearest at = NearestOn(route_, p);
    if (at.distance > offRouteDistance) {
        Find();
        return;
    }
    // Shorten the line behind the player.
    if (at.segment > 0 || glm::length(at.point - Flat(route_.front())) > 0.5f) {
        route_.erase(route_.begin(), route_.begin() + static_cast<std::ptrdiff_t>(at.segment));
        route_.front() = Vector3(at.point.x, route_.front().y, at.point.z);
    }
    if (drawnLength_ - RoadGraph::Length(route_) > kRedrawAfter) Draw();
}
