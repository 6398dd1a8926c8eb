/*
 * Keeps a pool of traffic cars moving on the road graph around the player. Nothing runs until
 * Initialize has built the waypoints and the pool; after that each physics step measures the
 * player, takes away cars that are far off or stuck, drives the rest and, at intervals, tries to
 * spawn. A car follows its own list of path samples, extended ahead and trimmed behind, and its
 * place is the distance `s` along that list. Cars keep out of each other's way at junctions
 * through junctionHolder_, which stores the index of the car that claimed a node, or -1.
 */
#include "platform/traffic/TrafficSystem.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/navigation/RoadGraph.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Resources.h"
#include "platform/runtime/Time.h"
#include "platform/vehicle/VehiclePhysics.h"

namespace {

constexpr float kInfinity = std::numeric_limits<float>::infinity();
constexpr float kWaypointSpacing = 10.0f;
constexpr float kPathAhead = 90.0f;   // metres of path kept ahead of a car
constexpr float kPathBehind = 12.0f;  // and behind it
constexpr float kSpawnClearance = 16.0f;
constexpr float kOutOfSight = 45.0f;  // a stuck car this far from the player may be taken away
constexpr int kSpawnEvery = 10;       // physics steps between spawn attempts

Vector3 Flat(const Vector3& v) {
    return Vector3(v.x, 0.0f, v.z);
}

// For travel along +z this gives +x. A flat unit vector stays a unit vector, so callers can scale
// the result directly.
Vector3 RightOf(const Vector3& dir) {
    return Vector3(dir.z, 0.0f, -dir.x);
}

// Upright, facing along a flat direction (heading 0 faces +z).
Quaternion Facing(const Vector3& dir) {
    return math::Euler({0.0f, glm::degrees(std::atan2(dir.x, dir.z)), 0.0f});
}

Vector3 Bezier(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d, float t) {
    const float u = 1.0f - t;
    return a * (u * u * u) + b * (3.0f * u * u * t) + c * (3.0f * u * t * t) + d * (t * t * t);
}

}  // namespace

// The offset is split along the rectangle's own axes and the half sizes are taken off; a negative
// remainder means the point is within that extent and counts as zero. With halfLength 2, a point 5
// straight ahead of the centre is 3 away, and a point inside is 0 away. Height is ignored.
float TrafficSystem::Distance(const Footprint& f, const Vector3& p) {
    const Vector3 d = Flat(p - f.centre);
    const float a = std::abs(glm::dot(d, f.forward)) - f.halfLength;
    const float b = std::abs(glm::dot(d, RightOf(f.forward))) - f.halfWidth;
    return std::hypot(std::max(a, 0.0f), std::max(b, 0.0f));
}

// Separating axis test: two flat rectangles are apart if their projections are apart on at least
// one of the four side directions. `tolerance` is how deep they may overlap before it counts; at
// zero, rectangles that merely touch do not overlap.
bool TrafficSystem::Overlap(const Footprint& a, const Footprint& b, float tolerance) {
    const Vector3 d = Flat(b.centre - a.centre);
    const Vector3 axes[] = {a.forward, RightOf(a.forward), b.forward, RightOf(b.forward)};
    auto radius = [](const Footprint& f, const Vector3& axis) {
        return std::abs(glm::dot(f.forward, axis)) * f.halfLength +
               std::abs(glm::dot(RightOf(f.forward), axis)) * f.halfWidth;
    };
    for (const Vector3& axis : axes)
        if (std::abs(glm::dot(d, axis)) >= radius(a, axis) + radius(b, axis) - tolerance) return false;
    return true;
}

void TrafficSystem::Initialize(Transform* player, int numberOfVehicles, const TrafficVehiclePool& pool,
                               float distanceToAdd, float distanceToRemove) {
    // A call that fails these checks leaves initialized_ false, so a later one can still succeed;
    // once one has succeeded, further calls do nothing.
    if (initialized_ || !roads || !player || pool.templates.empty()) return;
    initialized_ = true;
    player_ = &player->gameObject();
    numberOfVehicles_ = std::max(0, numberOfVehicles);
    pool_ = pool;
    distanceToAdd_ = distanceToAdd;
    // The gap keeps a new car from being removed straight after it appears. Adding at 100 and
    // removing at 105 becomes removal at 120, and TrySpawn then uses the ring from 100 to 110.
    distanceToRemove_ = std::max(distanceToRemove, distanceToAdd + 20.0f);
    rng_.seed(seed);
    junctionHolder_.assign(roads->nodes().size(), -1);
    BuildWaypoints();
    UpdatePlayerShape();
    // The size is fixed here because a car's index in this vector is also its identity in
    // junctionHolder_. A slot whose object could not be created stays in place with no object, and
    // TrySpawn passes over it.
    cars_.resize(static_cast<size_t>(numberOfVehicles_));
    for (int i = 0; i < numberOfVehicles_; ++i) {
        Car& car = cars_[static_cast<size_t>(i)];
        // Templates are dealt out in turn: with three of them, car 4 gets template 1.
        const std::string& path = pool_.templates[static_cast<size_t>(i) % pool_.templates.size()];
        GameObject* o = Resources::Instantiate(path, Vector3(0.0f, -100.0f, 0.0f));
        if (!o) continue;
        o->SetActive(false);
        car.object = o;
        car.body = o->GetComponent<Rigidbody>();
        if (auto* box = o->GetComponent<BoxCollider>()) {
            car.halfLength = box->size().z * 0.5f;
            car.halfWidth = box->size().x * 0.5f;
        }
    }
}

// Stores one box per body in that body's local space, so PlayerFootprints only has to transform it
// each step. train_ and playerLocal_ are filled in step and must keep matching indices.
void TrafficSystem::UpdatePlayerShape() {
    train_.clear();
    playerLocal_.clear();
    if (!player_) return;
    std::vector<GameObject*> bodies{player_.get()};
    if (auto* vehicle = player_->GetComponent<VehiclePhysics>()) {
        bodies.clear();
        for (VehiclePhysics* v : vehicle->Train()) bodies.push_back(v->gameObject());
    }
    for (GameObject* body : bodies) {
        Vector3 lo(kInfinity), hi(-kInfinity);
        for (BoxCollider* box : body->GetComponentsInChildren<BoxCollider>()) {
            if (box->isTrigger()) continue;
            const Vector3 c =
                body->transform().InverseTransformPoint(box->transform()->TransformPoint(box->center()));
            lo = glm::min(lo, c - box->size() * 0.5f);
            hi = glm::max(hi, c + box->size() * 0.5f);
        }
        // With no solid collider the bounds are still infinite and inverted; they collapse to a
        // point at the body's origin so that the sizes below stay finite.
        if (lo.x > hi.x) lo = hi = Vector3(0.0f);
        train_.push_back(body);
        playerLocal_.push_back(
            {(lo + hi) * 0.5f, Vector3(0, 0, 1), (hi.z - lo.z) * 0.5f, (hi.x - lo.x) * 0.5f});
    }
}

std::vector<TrafficSystem::Footprint> TrafficSystem::PlayerFootprints() const {
    std::vector<Footprint> out;
    for (size_t i = 0; i < train_.size(); ++i) {
        if (!train_[i]) continue;
        const Transform& t = train_[i]->transform();
        Vector3 fwd = Flat(t.forward());
        // A body pointing straight up or down has no flat heading, and normalizing a zero vector
        // would give NaN, so +z stands in.
        fwd = glm::length(fwd) > 1e-4f ? glm::normalize(fwd) : Vector3(0, 0, 1);
        out.push_back({Flat(t.TransformPoint(playerLocal_[i].centre)), fwd, playerLocal_[i].halfLength,
                       playerLocal_[i].halfWidth});
    }
    return out;
}

// A spur has an end where no second road meets it. Such roads get no waypoints and NextRoad does
// not choose them, so traffic stays on the connected part of the graph.
bool TrafficSystem::IsSpur(int road) const {
    const RoadGraph::Road& r = roads->roads()[static_cast<size_t>(road)];
    return roads->RoadsAt(r.a).size() < 2 || roads->RoadsAt(r.b).size() < 2;
}

// Gives the straight lane for travel from `from` to `to`: cut back by junctionRadius at ends where
// two or more roads meet, then shifted sideways relative to the travel direction. The same road
// driven the other way therefore gets its lane on the opposite side.
void TrafficSystem::LaneEnds(int road, int from, int to, Vector3* start, Vector3* end) const {
    const Vector3 a = Flat(roads->nodes()[static_cast<size_t>(from)].position);
    const Vector3 b = Flat(roads->nodes()[static_cast<size_t>(to)].position);
    const float length = glm::distance(a, b);
    const Vector3 dir = length > 1e-4f ? (b - a) / length : Vector3(0, 0, 1);
    float trimA = roads->RoadsAt(from).size() >= 2 ? junctionRadius : 0.0f;
    float trimB = roads->RoadsAt(to).size() >= 2 ? junctionRadius : 0.0f;
    if (trimA + trimB > length - 2.0f) {
        // On a short road both cuts shrink in proportion so that 2 of length remains. For length
        // 12 and two cuts of 8 the scale is 10 / 16, each cut becomes 5 and the lane is 2 long.
        // Below length 2 the cuts vanish.
        const float scale = std::max(0.0f, length - 2.0f) / std::max(trimA + trimB, 1e-3f);
        trimA *= scale;
        trimB *= scale;
    }
    (void)road;
    *start = a + dir * trimA + RightOf(dir) * laneOffset;
    *end = b - dir * trimB + RightOf(dir) * laneOffset;
}

void TrafficSystem::BuildWaypoints() {
    waypoints_.clear();
    for (size_t r = 0; r < roads->roads().size(); ++r) {
        const int road = static_cast<int>(r);
        if (IsSpur(road)) continue;
        const RoadGraph::Road& rd = roads->roads()[r];
        for (auto [from, to] : {std::pair{rd.a, rd.b}, std::pair{rd.b, rd.a}}) {
            Vector3 start, end;
            LaneEnds(road, from, to, &start, &end);
            const float length = glm::distance(start, end);
            const Vector3 dir = (end - start) / std::max(length, 1e-3f);
            // Spawn points keep 5 clear of both lane ends. A lane of 32 gets them at 5, 15 and 25;
            // a lane of 10 or less gets none.
            for (float along = 5.0f; along < length - 5.0f; along += kWaypointSpacing)
                waypoints_.push_back({start + dir * along, road, from, to, along});
        }
    }
}

// Adds a lane to the end of the path, with `along` carrying on from the last sample. An empty path
// starts at 0 wherever on the lane `startAlong` lies, which is how a spawned car begins part of
// the way down one.
void TrafficSystem::AppendLane(Car& car, int road, int from, int to, float startAlong) {
    Vector3 start, end;
    LaneEnds(road, from, to, &start, &end);
    const float length = glm::distance(start, end);
    const Vector3 dir = (end - start) / std::max(length, 1e-3f);
    auto push = [&car](const Vector3& p) {
        const float along =
            car.path.empty() ? 0.0f : car.path.back().along + glm::distance(car.path.back().p, p);
        // Points almost on top of the previous one are dropped, so `along` keeps rising and no
        // segment is too short to give a direction.
        if (!car.path.empty() && along - car.path.back().along < 0.05f) return;
        car.path.push_back({p, along, 0.0f, -1});
    };
    for (float a = startAlong; a < length; a += kSample) push(start + dir * a);
    // The sampling loop stops short of the lane's end, and the junction curve starts exactly
    // there.
    push(end);
    // These describe the lane at the far end of the path, where the next junction will be
    // attached, not the lane the car is on now.
    car.road = road;
    car.from = from;
    car.to = to;
}

int TrafficSystem::NextRoad(int road, int at) {
    std::vector<int> choices;
    for (int r : roads->RoadsAt(at))
        if (r != road && !IsSpur(r)) choices.push_back(r);
    if (choices.empty()) return road;  // a dead end: turn round
    std::uniform_int_distribution<size_t> pick(0, choices.size() - 1);
    return choices[pick(rng_)];
}

// Joins the current last lane to the next with a cubic curve that leaves and arrives along the
// lane directions. Only inner points are added, since both end points belong to the lanes, and
// they carry the node index by which Drive recognises a junction.
void TrafficSystem::AppendJunction(Car& car, int at, int nextRoad, int nextTo) {
    Vector3 s1, e1, s2, e2;
    LaneEnds(car.road, car.from, car.to, &s1, &e1);
    LaneEnds(nextRoad, at, nextTo, &s2, &e2);
    // The tiny offset keeps normalize from dividing by zero when a lane has no length.
    const Vector3 d1 = glm::normalize(e1 - s1 + Vector3(1e-6f, 0, 0));
    const Vector3 d2 = glm::normalize(e2 - s2 + Vector3(1e-6f, 0, 0));
    float k = 0.5f * glm::distance(e1, s2);
    if (glm::dot(d1, d2) < -0.9f) k = std::max(k, 6.0f);  // a turn round swings out first
    const Vector3 p1 = e1 + d1 * k, p2 = s2 - d2 * k;
    float approx = glm::distance(e1, p1) + glm::distance(p1, p2) + glm::distance(p2, s2);
    // The control polygon is never shorter than the curve, so this count errs towards more
    // samples. The minimum of 2 guarantees at least one sample marked with the junction.
    const int n = std::max(2, static_cast<int>(std::ceil(approx / kSample)));
    for (int i = 1; i < n; ++i) {
        const Vector3 p = Bezier(e1, p1, p2, s2, static_cast<float>(i) / static_cast<float>(n));
        car.path.push_back({p, car.path.back().along + glm::distance(car.path.back().p, p), 0.0f, at});
    }
}

void TrafficSystem::Extend(Car& car) {
    while (car.path.empty() || car.path.back().along - car.s < kPathAhead) {
        if (car.path.empty()) return;
        const int at = car.to;
        const int next = NextRoad(car.road, at);
        const RoadGraph::Road& r = roads->roads()[static_cast<size_t>(next)];
        const int nextTo = r.a == at ? r.b : r.a;
        // This must come before AppendLane, which overwrites the road, from and to of the lane
        // being left.
        AppendJunction(car, at, next, nextTo);
        AppendLane(car, next, at, nextTo, 0.0f);
    }
    // Speed limits from the path's bends: v = sqrt(a / curvature), measured over two samples
    // on each side so the sampling's unevenness does not show.
    const size_t n = car.path.size();
    // Work resumes at limitsFrom rather than at the start. The last two samples lacked neighbours
    // ahead last time and only had cruiseSpeed as a placeholder, so they are measured again once
    // the path has grown.
    for (size_t i = std::max<size_t>(car.limitsFrom, 0); i < n; ++i) {
        if (i < 2 || i + 2 >= n) {
            car.path[i].limit = cruiseSpeed;
            continue;
        }
        const Vector3 a = car.path[i].p - car.path[i - 2].p, b = car.path[i + 2].p - car.path[i].p;
        const float la = glm::length(a), lb = glm::length(b);
        float limit = cruiseSpeed;
        if (la > 1e-3f && lb > 1e-3f) {
            // Rounding can push the cosine just past 1, where acos returns NaN, hence the clamp.
            const float turn = std::acos(std::clamp(glm::dot(a, b) / (la * lb), -1.0f, 1.0f));
            // A turn of 0.4 rad between two chords of 4 gives a curvature of 0.1; a
            // lateralAcceleration of 2.5 would then allow sqrt(25) = 5. The floor of 2.5 keeps a
            // sharp kink from bringing cars almost to a halt.
            const float curvature = turn / (0.5f * (la + lb));
            if (curvature > 1e-4f)
                limit = std::clamp(std::sqrt(lateralAcceleration / curvature), 2.5f, cruiseSpeed);
        }
        car.path[i].limit = limit;
    }
    car.limitsFrom = n >= 2 ? n - 2 : 0;
}

void TrafficSystem::Trim(Car& car) {
    size_t drop = 0;
    while (drop + 1 < car.path.size() && car.path[drop + 1].along < car.s - kPathBehind) ++drop;
    // Erasing from the front of a vector shifts everything behind it, so samples are dropped in
    // batches of at least 16.
    if (drop < 16) return;
    const float shift = car.path[drop].along;
    car.path.erase(car.path.begin(), car.path.begin() + static_cast<std::ptrdiff_t>(drop));
    // Distances are rebased so that the path starts at 0 again, which keeps the floats small on a
    // long drive. Everything measured along the path has to move by the same amount: after a shift
    // of 40, an `s` of 60 becomes 20.
    for (Sample& sample : car.path) sample.along -= shift;
    car.s -= shift;
    car.holdEnd -= shift;
    car.limitsFrom = car.limitsFrom > drop ? car.limitsFrom - drop : 0;
}

// Binary search for the segment holding `s`, then linear interpolation, so samples must be ordered
// by `along`. Values beyond either end give that end point. The tangent is the segment's direction
// and is not blended between segments. The path must not be empty.
Vector3 TrafficSystem::PointAt(const Car& car, float s, Vector3* tangent) const {
    const auto& path = car.path;
    auto it = std::upper_bound(path.begin(), path.end(), s,
                               [](float v, const Sample& sample) { return v < sample.along; });
    size_t i = it == path.begin() ? 0 : static_cast<size_t>(it - path.begin()) - 1;
    if (i + 1 >= path.size()) i = path.size() >= 2 ? path.size() - 2 : 0;
    const Sample& a = path[i];
    const Sample& b = path[std::min(i + 1, path.size() - 1)];
    const float len = b.along - a.along;
    const float t = len > 1e-4f ? std::clamp((s - a.along) / len, 0.0f, 1.0f) : 0.0f;
    if (tangent) {
        const Vector3 d = Flat(b.p - a.p);
        *tangent = glm::length(d) > 1e-4f ? glm::normalize(d) : Vector3(0, 0, 1);
    }
    return a.p + (b.p - a.p) * t;
}

// Cars are measured to their centres, but the player's bodies to their nearest edge, so a long
// trailer keeps its whole length clear.
bool TrafficSystem::Clear(const Vector3& p, float radius) const {
    for (const Car& other : cars_)
        if (other.active && glm::distance(Flat(other.position), Flat(p)) < radius) return false;
    for (const Footprint& f : PlayerFootprints())
        if (Distance(f, p) < radius) return false;
    return true;
}

void TrafficSystem::TrySpawn() {
    if (!player_) return;
    const Transform& pt = player_->transform();
    const Vector3 player = Flat(pt.position());
    Vector3 ahead = Flat(pt.forward());
    ahead = glm::length(ahead) > 1e-4f ? glm::normalize(ahead) : Vector3(0, 0, 1);
    for (int attempt = 0; attempt < 2 && activeCount() < numberOfVehicles_; ++attempt) {
        Car* free = nullptr;
        for (Car& car : cars_)
            if (!car.active && car.object) {
                free = &car;
                break;
            }
        if (!free) return;
        std::vector<const Waypoint*> candidates;
        for (const Waypoint& w : waypoints_) {
            const float d = glm::distance(w.p, player);
            // Stopping 10 short of the removal distance gives a new car some margin before it can
            // be taken away.
            if (d < distanceToAdd_ || d > distanceToRemove_ - 10.0f) continue;
            if (selector_ == SpawnSelector::Forward && glm::dot(w.p - player, ahead) <= 0.0f) continue;
            // Evaluated afresh on each attempt, so the second car of a call also keeps clear of
            // the first.
            if (!Clear(w.p, kSpawnClearance)) continue;
            candidates.push_back(&w);
        }
        if (candidates.empty()) return;
        std::uniform_int_distribution<size_t> pick(0, candidates.size() - 1);
        const Waypoint& w = *candidates[pick(rng_)];
        Car& car = *free;
        // The slot is reused and may still hold the path of its last trip; AppendLane would
        // continue from it.
        car.path.clear();
        car.s = 0.0f;
        car.limitsFrom = 0;
        car.holds = -1;
        car.stoodStill = 0.0f;
        car.backed = 0.0f;
        AppendLane(car, w.road, w.from, w.to, w.along);
        Extend(car);
        car.speed = std::min(cruiseSpeed, car.path.front().limit) * 0.5f;
        Vector3 tangent;
        car.position = PointAt(car, 0.0f, &tangent);
        car.forward = tangent;
        // Placed before it is activated, so the object does not appear for a moment where it was
        // last used.
        car.object->transform().SetPositionAndRotation(car.position, Facing(tangent));
        car.object->SetActive(true);
        car.active = true;
        ++spawned_;
    }
}

void TrafficSystem::Remove(Car& car) {
    // A claim left behind would shut the junction to other cars, because only a free node can be
    // claimed.
    if (car.holds >= 0) junctionHolder_[static_cast<size_t>(car.holds)] = -1;
    car.holds = -1;
    car.active = false;
    if (car.object) car.object->SetActive(false);
    ++removed_;
}

// Lets a car reverse slowly when it and the player have blocked each other for 2 seconds. True
// means it moved back and Drive must skip this step; false means normal driving goes on. `backed`
// limits the total to about makeRoom until the car has driven faster than 1 again.
bool TrafficSystem::MakeRoom(Car& car, size_t index, const std::vector<Footprint>& player, float dt) {
    if (car.stoodStill < 2.0f || playerStill_ < 2.0f || car.backed >= makeRoom) return false;
    Vector3 tangent;
    const Vector3 nose = PointAt(car, car.s + car.halfLength, &tangent);
    bool close = false;
    for (const Footprint& f : player)
        close = close || Distance(f, nose) < 6.0f || Distance(f, car.position) < 6.0f;
    if (!close) return false;
    const float step = 1.5f * dt;
    // The path has no samples behind its first one, so the car's rear may not back past it.
    if (car.s - car.halfLength - step < car.path.front().along) return false;
    const Vector3 tail = PointAt(car, car.s - car.halfLength - 1.0f - step, nullptr);
    for (size_t j = 0; j < cars_.size(); ++j)
        if (j != index && cars_[j].active &&
            Distance({cars_[j].position, cars_[j].forward, cars_[j].halfLength, cars_[j].halfWidth}, tail) <
                car.halfWidth + 0.3f)
            return false;
    for (const Footprint& f : player)
        if (Distance(f, tail) < car.halfWidth + 0.3f) return false;
    car.s -= step;
    car.backed += step;
    // stoodStill is left as it is, so the car still qualifies on the next step and the stuck timer
    // does not run while it makes room.
    car.speed = 0.0f;
    car.position = PointAt(car, car.s, &tangent);
    car.forward = tangent;
    if (car.body) {
        car.body->MovePosition(car.position);
        car.body->MoveRotation(Facing(tangent));
    }
    return true;
}

void TrafficSystem::Drive(Car& car, size_t index, const std::vector<Footprint>& player, float dt) {
    Extend(car);
    if (MakeRoom(car, index, player, dt)) return;
    // Braking distance v² / (2a) plus a margin of 20, so that a standing car still sees what is in
    // front of it.
    const float lookAhead = car.speed * car.speed / (2.0f * braking) + 20.0f;
    const Vector3 here = Flat(car.position);

    // Bends ahead: a braking curve down to each sample's limit.
    float target = cruiseSpeed;
    auto first = std::lower_bound(car.path.begin(), car.path.end(), car.s,
                                  [](const Sample& sample, float v) { return sample.along < v; });
    // Step back one sample to include the start of the segment the car is on.
    if (first != car.path.begin()) --first;
    // With a limit of 3, braking of 2 and 10 to go, the car may still do sqrt(9 + 40) = 7. The
    // lowest value over all samples in range wins.
    for (auto it = first; it != car.path.end() && it->along <= car.s + lookAhead; ++it)
        target = std::min(
            target, std::sqrt(it->limit * it->limit + 2.0f * braking * std::max(0.0f, it->along - car.s)));

    // What stands in the lane ahead: the first sample the car's body would touch. `stop` is
    // where the front should come to rest, `room` how far it may go at most this step.
    float stop = kInfinity, room = kInfinity;
    const float front = car.s + car.halfLength;
    auto blockedAt = [&](const Footprint& f) {
        // A cheap distance check that saves walking the samples for obstacles too far away to
        // matter.
        if (glm::distance(Flat(f.centre), here) > lookAhead + car.halfLength + f.halfLength + 10.0f) return;
        for (auto it = first; it != car.path.end() && it->along <= front + lookAhead; ++it) {
            if (it->along < car.s) continue;
            if (Distance(f, it->p) < car.halfWidth + 0.35f) {
                const float gap = it->along - front;
                stop = std::min(stop, gap - standOff);
                // An obstacle at 0.3 from the front gives a room of -0.2, which is raised to 0
                // further down and holds the car where it is.
                room = std::min(room, gap - 0.5f);
                return;
            }
        }
    };
    for (size_t j = 0; j < cars_.size(); ++j)
        if (j != index && cars_[j].active)
            blockedAt({cars_[j].position, cars_[j].forward, cars_[j].halfLength, cars_[j].halfWidth});
    for (const Footprint& f : player) blockedAt(f);

    // Junctions: enter one only while holding it; wait at its edge otherwise.
    if (car.holds >= 0 && car.s - car.halfLength > car.holdEnd) {
        junctionHolder_[static_cast<size_t>(car.holds)] = -1;
        car.holds = -1;
    }
    for (auto it = first; it != car.path.end() && it->along <= front + lookAhead; ++it) {
        // A car's own junction is skipped so that the scan reaches the next one. It cannot claim
        // that one while `holds` is set, so it waits at the edge until its rear has left the
        // first.
        if (it->junction < 0 || it->junction == car.holds) continue;
        const int j = it->junction;
        const float toEntry = it->along - front;
        // Already partly in it (let in while the junction was free, or put there): drive out.
        if (toEntry < 0.0f) continue;
        int& holder = junctionHolder_[static_cast<size_t>(j)];
        // Claiming waits until the car is about to need the junction, so a distant car does not
        // block it. At speed 10 with braking 2.5 that is 20 + 3 = 23 before the entry, and never
        // less than 6.
        const float stopping = car.speed * car.speed / (2.0f * braking) + 3.0f;
        const bool playerHas = PlayerHas(j, player);
        if (holder < 0 && car.holds < 0 && toEntry <= std::max(stopping, 6.0f) && !playerHas) {
            holder = static_cast<int>(index);
            car.holds = j;
            car.holdEnd = it->along;
            // The claim lasts to the last sample of this unbroken run, and it is given up only
            // when the car's rear has passed that point.
            for (auto end = it; end != car.path.end() && end->junction == j; ++end) car.holdEnd = end->along;
        } else if (holder != static_cast<int>(index)) {
            // The player's truck needs the whole junction and more when it turns: wait further
            // back for it, if still before that line.
            const float line = playerHas && toEntry > yieldLine ? yieldLine : 0.0f;
            // The car aims to rest 0.3 before the line, while `room` lets it reach the line itself
            // but not cross it.
            stop = std::min(stop, toEntry - line - 0.3f);
            room = std::min(room, toEntry - line);
        }
        break;  // only the next junction matters
    }

    // The highest speed from which normal braking still stops in the distance left; zero once the
    // stopping point is reached or passed.
    if (stop < kInfinity) target = std::min(target, std::sqrt(2.0f * braking * std::max(0.0f, stop)));
    if (target > car.speed)
        car.speed = std::min(target, car.speed + acceleration * dt);
    else
        car.speed = std::max(target, car.speed - 2.0f * braking * dt);
    // Never into anything: the step ends short of the nearest obstacle ahead.
    float advance = car.speed * dt;
    room = std::max(0.0f, room);
    if (advance > room) {
        advance = room;
        // The speed is set to what was really driven, so that stoodStill sees a blocked car as
        // standing.
        car.speed = advance / dt;
    }
    car.s += advance;
    car.stoodStill = car.speed < 0.2f ? car.stoodStill + dt : 0.0f;
    if (car.speed > 1.0f) car.backed = 0.0f;

    Vector3 tangent;
    car.position = PointAt(car, car.s, &tangent);
    car.forward = tangent;
    if (car.body) {
        car.body->MovePosition(car.position);
        car.body->MoveRotation(Facing(tangent));
    } else {
        car.object->transform().SetPositionAndRotation(car.position, Facing(tangent));
    }
    // Last, because erasing samples invalidates the iterators used above.
    Trim(car);
}

// True when a part of the player is within junctionRadius + 3 of the node, or when the player is
// heading towards it and is too close for its speed. At 12 m/s the second case begins 144 / 3 + 12
// = 60 outside the junction's radius.
bool TrafficSystem::PlayerHas(int node, const std::vector<Footprint>& player) const {
    const Vector3 centre = Flat(roads->nodes()[static_cast<size_t>(node)].position);
    for (const Footprint& f : player)
        if (Distance(f, centre) < junctionRadius + 3.0f) return true;
    if (!player_) return false;
    const Transform& t = player_->transform();
    const Vector3 to = centre - Flat(t.position());
    const float d = glm::length(to);
    if (glm::dot(Flat(t.forward()), to) <= 0.0f) return false;  // moving away from it
    // A truck brakes at about 1.5 m/s²: cars keep out of a junction it cannot stop short of.
    return d - junctionRadius < playerSpeed_ * playerSpeed_ / 3.0f + 12.0f;
}

bool TrafficSystem::JunctionHeld(int node) const {
    // An index out of range counts as not held, and so does every index before Initialize has
    // sized the array.
    return node >= 0 && static_cast<size_t>(node) < junctionHolder_.size() &&
           junctionHolder_[static_cast<size_t>(node)] >= 0;
}

void TrafficSystem::FixedUpdate() {
    if (!initialized_ || !player_) return;
    const float dt = Time::fixedDeltaTime();
    ++steps_;
    const Vector3 playerNow = Flat(player_->transform().position());
    // The first step has no earlier position to compare with, so the speed starts at zero.
    playerSpeed_ = steps_ > 1 ? glm::distance(playerNow, playerLast_) / dt : 0.0f;
    playerLast_ = playerNow;
    // Creeping counts as standing: a truck pushing against a car jitters at under 1 m/s.
    playerStill_ = playerSpeed_ < 1.0f ? playerStill_ + dt : 0.0f;
    // The train can change (a trailer hitched late); its shape is cheap to take again.
    if (steps_ % 50 == 1) UpdatePlayerShape();
    const std::vector<Footprint> player = PlayerFootprints();
    const Vector3 at = Flat(player_->transform().position());
    // Cars move one after another, so a later car already reacts to the new positions of the
    // earlier ones in the same step.
    for (size_t i = 0; i < cars_.size(); ++i) {
        Car& car = cars_[i];
        if (!car.active) continue;
        if (!car.object) {
            car.active = false;
            continue;
        }
        const float d = glm::distance(Flat(car.position), at);
        // A stuck car is taken away early only when the player is too far off to notice; in sight
        // it gets twice the time.
        if (d > distanceToRemove_ || (car.stoodStill > stuckSeconds && d > kOutOfSight)) {
            Remove(car);
            continue;
        }
        // A gridlock (cars waiting on each other round a junction) is broken by taking away a
        // car that has stood twice that long, even in sight. Rare; counted.
        if (car.stoodStill > 2.0f * stuckSeconds) {
            Remove(car);
            ++gridlocks_;
            continue;
        }
        Drive(car, i, player, dt);
    }
    // Comparing with 1 makes the first attempt on the very first step. It runs after driving, so
    // clearance is checked against this step's positions.
    if (steps_ % kSpawnEvery == 1) TrySpawn();
}

void TrafficSystem::OnDestroy() {
    cars_.clear();
}

// Returns a copy with one entry per slot, inactive ones included, so indices match cars_. The
// object pointer may be null.
std::vector<TrafficSystem::CarState> TrafficSystem::Cars() const {
    std::vector<CarState> out;
    for (const Car& car : cars_)
        out.push_back({car.object.get(), car.active, car.position, car.forward, car.speed, car.halfLength,
                       car.halfWidth, car.stoodStill});
    return out;
}

int TrafficSystem::activeCount() const {
    int n = 0;
    for (const Car& car : cars_) n += car.active;
    return n;
}
