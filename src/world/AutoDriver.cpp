#include "world/AutoDriver.h"

#include <algorithm>
#include <cmath>

#include "core/Log.h"
#include "core/events/GameEvents.h"
#include "platform/navigation/RoadGraph.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Time.h"
#include "platform/traffic/TrafficSystem.h"
#include "platform/vehicle/VehiclePhysics.h"
#include "save/PlayerData.h"
#include "world/GameManager.h"
#include "world/PointController.h"

namespace {

constexpr float kWheelbase = 4.0f;
// A corner is taken on an arc that meets both legs this far from the node.
constexpr float kCornerTangent = 10.0f;
// Corners sharper than this (radians) are driven on an arc.
constexpr float kSharpTurn = 1.4f;

Vector3 Flat(const Vector3& v) {
    return Vector3(v.x, 0.0f, v.z);
}

}  // namespace

void AutoDriver::OnEnable() {
    if (GameEvents* events = GameEvents::current) {
        events->OnVehicleSpawned.Subscribe(this, &AutoDriver::OnVehicleSpawned);
        events->OnVehicleReady.Subscribe(this, &AutoDriver::OnVehicleReady);
        events->OnTripFinish.Subscribe(this, &AutoDriver::OnTripFinish);
    }
}

void AutoDriver::OnDisable() {
    hud_.ReleaseAll();
    if (GameEvents* events = GameEvents::current) {
        events->OnVehicleSpawned.Unsubscribe(this, &AutoDriver::OnVehicleSpawned);
        events->OnVehicleReady.Unsubscribe(this, &AutoDriver::OnVehicleReady);
        events->OnTripFinish.Unsubscribe(this, &AutoDriver::OnTripFinish);
    }
}

void AutoDriver::OnVehicleSpawned(GameObject* vehicle) {
    truck_ = vehicle;
    vehicle_ = vehicle ? vehicle->GetComponent<VehiclePhysics>() : nullptr;
}

void AutoDriver::OnVehicleReady() {
    ready_ = true;
}

void AutoDriver::OnTripFinish(std::string) {
    arrived_ = true;
    hud_.ReleaseAll();
}

void AutoDriver::Plan() {
    path_.clear();
    along_.clear();
    cornerLimit_.clear();
    nodeAt_.clear();
    segment_ = 0;
    const auto& points = GameManager::Points();
    auto destination = points.find(PlayerData::general.CurrentDestination());
    if (!roads || destination == points.end() || !destination->second) {
        Tarnwick::Log::Error("No road or destination to drive to");
        return;
    }
    const Vector3 from = truck_->transform().position();
    const Vector3 to = destination->second->transform()->position();
    std::vector<Vector3> centre = roads->Route(Flat(from), Flat(to));
    if (centre.size() < 2) {
        Tarnwick::Log::Error("No route to " + destination->first);
        return;
    }
    // The lane: the centre line moved right. A sharp corner (a junction where the road doubles
    // back) is driven on an arc of `sharpTurnRadius` between the two lanes, started early
    // enough that a long truck stays in its own lane and clear of the cars waiting across it;
    // milder corners keep a single point, and the pursuit's look-ahead rounds them.
    const std::vector<Vector3> lane = RoadGraph::OffsetToRight(centre, laneOffset);
    auto nodeOf = [&](const Vector3& p) {
        for (size_t n = 0; n < roads->nodes().size(); ++n)
            if (glm::length(Flat(roads->nodes()[n].position - p)) < 0.5f) return static_cast<int>(n);
        return -1;
    };
    auto push = [&](const Vector3& p, float limit, int node) {
        if (!path_.empty() && glm::length(Flat(p - path_.back())) < 0.05f) return;
        path_.push_back(p);
        cornerLimit_.push_back(limit);
        nodeAt_.push_back(node);
    };
    push(lane.front(), cruiseSpeed, nodeOf(centre.front()));
    for (size_t i = 1; i + 1 < centre.size(); ++i) {
        const Vector3 d1v = Flat(centre[i] - centre[i - 1]), d2v = Flat(centre[i + 1] - centre[i]);
        const float l1 = glm::length(d1v), l2 = glm::length(d2v);
        if (l1 < 1e-3f || l2 < 1e-3f) continue;
        const Vector3 d1 = d1v / l1, d2 = d2v / l2;
        const float turn = std::acos(std::clamp(glm::dot(d1, d2), -1.0f, 1.0f));
        const int node = nodeOf(centre[i]);
        if (turn < kSharpTurn) {
            float limit = cruiseSpeed;
            if (turn >= 0.05f)
                limit = std::clamp(
                    std::sqrt(lateralAcceleration * kCornerTangent / std::tan(std::min(turn, 2.8f) * 0.5f)),
                    2.5f, cruiseSpeed);
            push(lane[i], limit, node);
            continue;
        }
        // The two lanes' lines meet at the miter point; the arc joins them tangentially.
        const Vector3 r1(d1.z, 0.0f, -d1.x), r2(d2.z, 0.0f, -d2.x);
        const Vector3 a = Flat(centre[i]) + r1 * laneOffset, b = Flat(centre[i]) + r2 * laneOffset;
        const float cross = d1.x * d2.z - d1.z * d2.x;
        Vector3 miter = a;
        if (std::abs(cross) > 1e-4f) {
            const Vector3 ab = b - a;
            miter = a + d1 * ((ab.x * d2.z - ab.z * d2.x) / cross);
        }
        float radius = sharpTurnRadius;
        float tangent = radius * std::tan(std::min(turn, 2.9f) * 0.5f);
        const float room = 0.45f * std::min(l1, l2);
        if (tangent > room) {
            radius *= room / tangent;
            tangent = room;
        }
        const Vector3 p0 = miter - d1 * tangent, p2 = miter + d2 * tangent;
        const float limit = std::clamp(std::sqrt(lateralAcceleration * radius), 2.5f, cruiseSpeed);
        const int samples = std::max(4, static_cast<int>(std::ceil(2.0f * tangent / 1.5f)));
        for (int k = 0; k <= samples; ++k) {
            const float t = static_cast<float>(k) / static_cast<float>(samples);
            const Vector3 q = p0 * ((1 - t) * (1 - t)) + miter * (2 * (1 - t) * t) + p2 * (t * t);
            push(Vector3(q.x, lane[i].y, q.z), limit, node);
        }
    }
    push(lane.back(), cruiseSpeed, nodeOf(centre.back()));
    along_.push_back(0.0f);
    for (size_t i = 1; i < path_.size(); ++i)
        along_.push_back(along_.back() + glm::length(Flat(path_[i] - path_[i - 1])));
    cornerLimit_.back() = arrivalSpeed;
    Tarnwick::Log::Info("Driving " + std::to_string(static_cast<int>(along_.back())) + " m to " +
                        destination->first);
}

float AutoDriver::Progress(const Vector3& p) {
    const Vector3 q = Flat(p);
    float best = 1e30f, bestS = along_[segment_];
    size_t bestSeg = segment_;
    // Only a few segments ahead: the path never doubles back on itself within that span.
    for (size_t i = segment_; i + 1 < path_.size() && i < segment_ + 4; ++i) {
        const Vector3 a = Flat(path_[i]), b = Flat(path_[i + 1]);
        const Vector3 ab = b - a;
        const float len2 = glm::dot(ab, ab);
        const float t = len2 > 0.0f ? std::clamp(glm::dot(q - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
        const float d = glm::length(q - (a + ab * t));
        if (d < best) {
            best = d;
            bestSeg = i;
            bestS = along_[i] + t * std::sqrt(len2);
        }
    }
    segment_ = bestSeg;
    return bestS;
}

Vector3 AutoDriver::PointAt(float s) const {
    if (s <= 0.0f) return path_.front();
    for (size_t i = 1; i < path_.size(); ++i)
        if (s <= along_[i]) {
            const float len = along_[i] - along_[i - 1];
            const float t = len > 0.0f ? (s - along_[i - 1]) / len : 0.0f;
            return path_[i - 1] + (path_[i] - path_[i - 1]) * t;
        }
    // Past the end: keep going straight along the last leg.
    const Vector3 dir = glm::normalize(Flat(path_.back() - path_[path_.size() - 2]));
    return path_.back() + dir * (s - along_.back());
}

float AutoDriver::SpeedLimitAt(float s) const {
    float limit = cruiseSpeed;
    for (size_t i = 1; i < path_.size(); ++i) {
        const float ahead = along_[i] - s;
        if (ahead < -kCornerTangent) continue;  // well behind us
        // Through the corner's arc the corner speed holds; before it, a braking curve leads down.
        // The destination's volume begins before the path's end (at its centre): arrive there.
        const float lead = i + 1 == path_.size() ? arrivalLead : kCornerTangent;
        const float d = std::max(0.0f, ahead - lead);
        limit = std::min(limit, std::sqrt(cornerLimit_[i] * cornerLimit_[i] + 2.0f * braking * d));
    }
    return limit;
}

float AutoDriver::TrafficGap(float s) const {
    if (!traffic) return 1e9f;
    float gap = 1e9f;
    const float lookAhead = 45.0f;
    const float front = s + 4.0f;  // the cab's front, about, from the truck's origin
    for (const TrafficSystem::CarState& car : traffic->Cars()) {
        if (!car.active) continue;
        const TrafficSystem::Footprint f{car.position, car.forward, car.halfLength, car.halfWidth};
        if (glm::distance(Flat(car.position), Flat(PointAt(s))) > lookAhead + 10.0f) continue;
        // The first point of the lane ahead that the truck's body would touch.
        for (float ahead = 0.0f; ahead <= lookAhead; ahead += 1.5f) {
            if (TrafficSystem::Distance(f, PointAt(front + ahead)) < 1.5f) {
                gap = std::min(gap, ahead);
                break;
            }
        }
    }
    return gap;
}

void AutoDriver::Steer(float wanted) {
    // The buttons turn the wheels at the steering's rate toward full lock, and back toward the
    // centre when released: hold toward the wanted angle, let go once past it.
    const float current = vehicle_->steerAngle();
    const float band = 0.75f;
    int press = 0;
    if (wanted > band)
        press = current < wanted ? 1 : 0;
    else if (wanted < -band)
        press = current > wanted ? -1 : 0;
    else if (current > wanted + 3.0f)
        press = -1;
    else if (current < wanted - 3.0f)
        press = 1;
    hud_.SetSteering(press);
}

void AutoDriver::Pedals(float target, float speed) {
    // On/off pedals with some hysteresis, as a player's foot.
    const float error = target - speed;
    const bool gas = hud_.gas() ? error > 0.0f : error > 0.4f;
    const bool brake = !gas && (target < 0.3f || (hud_.brakes() ? error < -0.15f : error < -0.6f));
    hud_.SetBrakes(brake);
    hud_.SetGas(gas);
}

void AutoDriver::Update() {
    if (!truck_ || !vehicle_ || !ready_) return;
    // Paused: the screen is covered and the truck stands; keep whatever is held.
    if (Time::timeScale() <= 0.0f) return;
    if (!driving_ && !arrived_) {
        Plan();
        if (path_.empty()) {
            ready_ = false;
            return;
        }
        driving_ = true;
    }
    if (arrived_ || !driving_) {
        hud_.SetGas(false);
        hud_.SetSteering(0);
        hud_.SetBrakes(true);
        return;
    }
    // Into drive with the lever, as a player would; the handbrake goes with it.
    if (hud_.lever() != 3) {
        hud_.SetGas(false);
        hud_.SetLever(3);
        return;
    }

    const Transform& t = truck_->transform();
    const float speed = vehicle_->speed();
    const float s = Progress(t.position());
    // Far off the planned path (put back on the road, pushed away): plan again from here.
    if (glm::length(Flat(PointAt(s) - t.position())) > 12.0f) {
        driving_ = false;
        return;
    }

    // Pure pursuit on a look-ahead point that moves out with speed.
    const float lookAhead = std::clamp(5.0f + 0.9f * speed, 7.0f, 16.0f);
    const Vector3 target = PointAt(s + lookAhead);
    const Vector3 local = t.InverseTransformDirection(Flat(target - t.position()));
    const float alpha = std::atan2(local.x, std::max(0.1f, local.z));
    const float steerAngle = glm::degrees(std::atan(2.0f * kWheelbase * std::sin(alpha) / lookAhead));
    Steer(std::clamp(steerAngle, -vehicle_->steering().maxAngle, vehicle_->steering().maxAngle));

    // Near the end of the path (the volume may be a few metres further than expected): creep on.
    targetSpeed_ = s >= along_.back() - arrivalLead ? arrivalSpeed : SpeedLimitAt(s);
    // Traffic ahead: a braking curve down to a stop `followGap` behind it.
    gapAhead_ = TrafficGap(s);
    if (gapAhead_ < 1e8f) {
        const float room = gapAhead_ - followGap;
        targetSpeed_ = std::min(targetSpeed_, room <= 0.0f ? 0.0f : std::sqrt(2.0f * braking * 1.5f * room));
    }
    // A junction a car holds: wait short of it, if there is room to stop; else go on through
    // (the traffic keeps out of a junction the truck cannot stop short of).
    if (traffic) {
        const float entry =
            traffic->junctionRadius + 7.0f;  // from the junction's centre to the truck's origin
        for (size_t i = 1; i + 1 < path_.size(); ++i) {
            const float toStop = along_[i] - entry - s;
            if (nodeAt_[i] < 0 || along_[i] - s < 0.0f) continue;
            if (along_[i] - s > 80.0f) break;
            if (!traffic->JunctionHeld(nodeAt_[i])) {
                junctionWait_ = 0.0f;
                break;
            }
            // Waited long enough: go on in; the traffic gives way to a truck in a junction, and
            // the lane ahead is still watched.
            if (junctionWait_ > junctionPatience) break;
            if (toStop > speed * speed / (2.0f * braking * 1.6f)) {
                targetSpeed_ =
                    std::min(targetSpeed_, std::sqrt(2.0f * braking * 1.5f * std::max(0.0f, toStop - 1.0f)));
                if (speed < 0.5f) junctionWait_ += Time::deltaTime();
            }
            break;
        }
    }
    Pedals(targetSpeed_, speed);

    // Held gas, an empty road ahead, and no progress along the path: stuck (or flipped, or
    // pushing against something). Reset as a player would.
    if (hud_.gas() && gapAhead_ > 1e8f) {
        stuck_ += Time::deltaTime();
        if (s > stuckFrom_ + 3.0f) {
            stuck_ = 0.0f;
            stuckFrom_ = s;
        }
    } else {
        stuck_ = 0.0f;
        stuckFrom_ = s;
    }
    if (stuck_ > stuckSeconds) {
        stuck_ = 0.0f;
        hud_.ReleaseAll();
        if (hud_.Tap("ResetVehicle")) driving_ = false;
    }
}
