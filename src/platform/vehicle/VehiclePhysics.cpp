#include "platform/vehicle/VehiclePhysics.h"

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

#include <algorithm>
#include <cmath>

#include "platform/log/EngineLog.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RayCast.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Time.h"
#include "platform/vehicle/VehicleHitch.h"
#include "platform/vehicle/VehicleTrailer.h"

namespace {

constexpr float kPi = 3.14159265f;
// Share of a wheel's load that rolling resistance takes when neither engine nor brake act.
constexpr float kRollingResistance = 0.01f;
constexpr float kDrivetrainEfficiency = 0.9f;

// Wheel rays ignore trigger volumes (a zone on the road must not hold the truck up) and the
// chassis itself. Bullet's vehicle needs the hit object to be a rigid body.
class VehicleRaycaster : public btVehicleRaycaster {
public:
    explicit VehicleRaycaster(const btCollisionObject* self) : self_(self) {}
    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
        btDiscreteDynamicsWorld* world = PhysicsWorld::Get().world();
        if (!world) return nullptr;
        const btCollisionObject* self = self_;
        RayCastHit hit;
        if (!CastRay(
                *world, from, to,
                [self](const btCollisionObject* o) { return o != self && o->hasContactResponse(); }, hit))
            return nullptr;
        const btRigidBody* body = btRigidBody::upcast(hit.object);
        if (!body) return nullptr;
        result.m_hitPointInWorld = from.lerp(to, hit.fraction);
        result.m_hitNormalInWorld = hit.normal.normalized();
        result.m_distFraction = hit.fraction;
        return const_cast<btRigidBody*>(body);
    }

private:
    const btCollisionObject* self_;
};

// Runs the raycast vehicle only while its chassis simulates: a sleeping or frozen chassis must
// not collect suspension impulses that would throw it when it wakes.
class VehicleAction : public btActionInterface {
public:
    explicit VehicleAction(btRaycastVehicle& v) : v_(v) {}
    void updateAction(btCollisionWorld*, btScalar dt) override {
        btRigidBody* chassis = v_.getRigidBody();
        if (chassis->isActive() && !chassis->isStaticOrKinematicObject()) v_.updateVehicle(dt);
    }
    void debugDraw(btIDebugDraw*) override {}

private:
    btRaycastVehicle& v_;
};

}  // namespace

struct VehicleState : PhysicsStepListener {
    explicit VehicleState(VehiclePhysics& v) : owner(v) {}
    ~VehicleState() override { Destroy(); }

    VehiclePhysics& owner;
    btRigidBody* chassis = nullptr;
    std::unique_ptr<VehicleRaycaster> raycaster;
    std::unique_ptr<btRaycastVehicle> vehicle;
    std::unique_ptr<VehicleAction> action;
    bool listening = false;
    bool asleep = false;
    int heldSteps = 0;
    int loadCountdown = 0;
    std::vector<btTransform> restPoses;  // train poses at the previous step

    void Build(btRigidBody* body) {
        chassis = body;
        const SuspensionSettings& s = owner.suspension_;
        btRaycastVehicle::btVehicleTuning tuning;
        tuning.m_suspensionStiffness = s.stiffness;
        tuning.m_suspensionCompression = s.damping;
        tuning.m_suspensionDamping = s.damping;
        tuning.m_maxSuspensionTravelCm = s.maxTravel * 100.0f;
        tuning.m_frictionSlip = s.frictionSlip;
        tuning.m_maxSuspensionForce = s.maxForce;
        raycaster = std::make_unique<VehicleRaycaster>(body);
        vehicle = std::make_unique<btRaycastVehicle>(tuning, body, raycaster.get());
        vehicle->setCoordinateSystem(0, 1, 2);
        const Vector3 com = owner.rigidbody()->state().com;
        for (const WheelSettings& w : owner.wheels_) {
            const Vector3 connection = w.position - com + Vector3(0.0f, s.restLength, 0.0f);
            btWheelInfo& info = vehicle->addWheel(ToBt(connection), btVector3(0, -1, 0), btVector3(-1, 0, 0),
                                                  s.restLength, w.radius, tuning, w.steer);
            info.m_rollInfluence = s.rollInfluence;
            // Bullet's addWheel copies a construction record that leaves the ray and friction
            // state unset, and its ray cast never clears the contact flag on a miss; uninitialised
            // stack bytes then steer the first steps (a train that drove in one build exploded in
            // another). Start every wheel from a defined rest state.
            info.m_raycastInfo.m_isInContact = false;
            info.m_raycastInfo.m_groundObject = nullptr;
            info.m_raycastInfo.m_suspensionLength = s.restLength;
            info.m_raycastInfo.m_contactNormalWS = btVector3(0, 1, 0);
            info.m_raycastInfo.m_contactPointWS = info.m_raycastInfo.m_hardPointWS;
            info.m_clippedInvContactDotSuspension = 1.0f;
            info.m_suspensionRelativeVelocity = 0.0f;
            info.m_wheelsSuspensionForce = 0.0f;
            info.m_skidInfo = 1.0f;
            info.m_clientInfo = nullptr;
        }
        action = std::make_unique<VehicleAction>(*vehicle);
        PhysicsWorld::Get().world()->addAction(action.get());
        loadCountdown = 0;
    }

    void Destroy() {
        if (action && PhysicsWorld::Get().world()) PhysicsWorld::Get().world()->removeAction(action.get());
        action.reset();
        vehicle.reset();
        raycaster.reset();
        chassis = nullptr;
        asleep = false;
        heldSteps = 0;
    }

    void OnBodyRemoved(btRigidBody* body) override {
        if (body == chassis) Destroy();
    }

    float MeasureCargo() const {
        float load = 0.0f;
        std::vector<const GameObject*> stack;
        for (auto& c : owner.gameObject()->children()) stack.push_back(c.get());
        while (!stack.empty()) {
            const GameObject* o = stack.back();
            stack.pop_back();
            if (!o->activeSelf() || o->GetComponent<VehiclePhysics>()) continue;
            if (auto* rb = o->GetComponent<Rigidbody>(); rb && rb->state().body && !rb->state().kinematicMode)
                load += rb->mass();
            for (auto& c : o->children()) stack.push_back(c.get());
        }
        return load;
    }

    void ApplySpringScale(float scale) {
        if (!vehicle) return;
        const SuspensionSettings& s = owner.suspension_;
        for (int i = 0; i < vehicle->getNumWheels(); ++i) {
            btWheelInfo& w = vehicle->getWheelInfo(i);
            w.m_suspensionStiffness = s.stiffness * scale;
            w.m_wheelsDampingCompression = s.damping * scale;
            w.m_wheelsDampingRelaxation = s.damping * scale;
        }
    }

    // Springs are tuned per kilogram of chassis; scale them so each body's wheels sink as far
    // loaded as empty: cargo on its bed, plus what the next trailer puts on its hitch, less what
    // its own coupling hands to the vehicle ahead. Computed from the back of the train forward.
    void UpdateTrainLoads() {
        const std::vector<VehiclePhysics*> train = owner.Train();
        float hitchLoad = 0.0f;
        for (size_t k = train.size(); k-- > 0;) {
            VehiclePhysics* v = train[k];
            Rigidbody* rb = v->rigidbody();
            if (!rb) continue;
            const float chassis = std::max(1.0f, rb->mass());
            // Dynamic cargo on the bed, and the load riding frozen that the body carries itself.
            const float cargo = v->state_->MeasureCargo() + rb->carriedMass();
            v->loadMass_ = cargo + hitchLoad;
            const float mass = chassis + cargo;
            float scale = (mass + hitchLoad) / chassis;
            float handedOn = 0.0f;
            if (k > 0 && !v->wheels_.empty() && v->hasCoupling_) {
                float axle = 0.0f;
                for (const WheelSettings& w : v->wheels_) axle += w.position.z;
                axle /= static_cast<float>(v->wheels_.size());
                const float com = rb->state().com.z;
                const float arm = v->couplingPoint_.z - axle;
                if (std::fabs(arm) > 0.1f) {
                    const float tail = v->hasHitch_ ? v->hitchPoint_.z - axle : 0.0f;
                    handedOn =
                        std::clamp((mass * (com - axle) + hitchLoad * tail) / arm, 0.0f, mass + hitchLoad);
                    const float emptyShare = std::clamp((com - axle) / arm, 0.0f, 0.9f);
                    scale = (mass + hitchLoad - handedOn) / (chassis * (1.0f - emptyShare));
                }
            }
            v->state_->ApplySpringScale(std::max(0.1f, scale));
            hitchLoad = handedOn;
        }
    }

    void PreStep(float dt) override {
        Rigidbody* rb = owner.rigidbody();
        if (!rb) return;
        if (!vehicle) {
            btRigidBody* body = rb->state().body.get();
            if (!body || owner.wheels_.empty()) return;
            Build(body);
        }
        if (rb->state().kinematicMode) return;
        VehiclePhysics* front = owner.trainFront();
        const bool isFront = front == &owner;
        if (isFront && --loadCountdown <= 0) {
            loadCountdown = 10;
            UpdateTrainLoads();
        }
        const VehicleInput& in = front->input_;

        // Steering, rate-limited.
        const float target = isFront ? in.steering() * owner.steering_.maxAngle : 0.0f;
        const float maxStep = owner.steering_.turnRate * dt;
        owner.steerAngle_ += std::clamp(target - owner.steerAngle_, -maxStep, maxStep);

        // Engine through the gear.
        int driven = 0, braked = 0, handbraked = 0;
        float drivenRadius = 0.0f;
        for (const WheelSettings& w : owner.wheels_) {
            if (w.drive) ++driven, drivenRadius += w.radius;
            braked += w.brake;
            handbraked += w.handbrake;
        }
        float driveForce = 0.0f;
        if (driven > 0) {
            drivenRadius /= static_cast<float>(driven);
            const float ratio = owner.transmission_.ratio();
            const float wheelOmega = owner.forwardSpeed() / drivenRadius;
            const float rpm = ratio == 0.0f ? owner.engine_.idleRpm()
                                            : std::max(owner.engine_.idleRpm(),
                                                       std::fabs(wheelOmega * ratio) * 30.0f / kPi);
            owner.engine_.SetRpm(rpm);
            if (isFront) owner.transmission_.Update(rpm, dt);
            const float throttle = isFront && in.handbrake() < 0.5f ? in.throttle() : 0.0f;
            if (throttle > 0.0f && in.brakes() <= 0.0f)
                driveForce = throttle * owner.engine_.TorqueAt(rpm) * owner.transmission_.ratio() *
                             kDrivetrainEfficiency / drivenRadius;
        }

        for (int i = 0; i < vehicle->getNumWheels(); ++i) {
            const WheelSettings& w = owner.wheels_[static_cast<size_t>(i)];
            btWheelInfo& info = vehicle->getWheelInfo(i);
            if (w.steer) vehicle->setSteeringValue(owner.steerAngle_ * kPi / 180.0f, i);
            const float engineForce = w.drive ? driveForce / static_cast<float>(driven) : 0.0f;
            float brakeForce = 0.0f;
            if (w.brake && in.brakes() > 0.0f)
                brakeForce += in.brakes() * owner.brakes_.maxTorque / static_cast<float>(braked) / w.radius;
            if (w.handbrake && in.handbrake() > 0.0f)
                brakeForce += in.handbrake() * owner.brakes_.handbrakeTorque /
                              static_cast<float>(handbraked) / w.radius;
            if (engineForce == 0.0f && brakeForce == 0.0f)
                brakeForce = kRollingResistance * static_cast<float>(info.m_wheelsSuspensionForce);
            vehicle->applyEngineForce(engineForce, i);
            // Bullet takes the brake as the largest impulse per step and wheel.
            vehicle->setBrake(engineForce != 0.0f ? 0.0f : brakeForce * dt, i);
        }
        if (isFront) HoldTrain(in, dt);
    }

    // A parked train creeps a few cm/s under the trailers' weight on the hitches. Once the front
    // vehicle holds the brakes and the whole train has stayed at rest for a moment, put it to
    // sleep: it then stands exactly still until an input (or a collision) wakes it.
    // Rest is judged from the poses between steps: the velocities there carry the suspension's
    // impulses against the next step's gravity and hitch load, which are not motion.
    void HoldTrain(const VehicleInput& in, float dt) {
        std::vector<btRigidBody*> bodies;
        for (VehiclePhysics* v : owner.Train())
            if (Rigidbody* rb = v->rigidbody(); rb && rb->state().body && !rb->state().kinematicMode)
                bodies.push_back(rb->state().body.get());
        const bool wantsHold =
            in.handbrake() > 0.5f ||
            (in.brakes() > 0.05f && (in.throttle() < 0.01f || owner.transmission_.gear() == 0));
        bool slow = restPoses.size() == bodies.size();
        for (size_t i = 0; i < bodies.size() && slow; ++i) {
            const btTransform& t = bodies[i]->getWorldTransform();
            const btVector3 d = t.getOrigin() - restPoses[i].getOrigin();
            const btVector3 f = t.getBasis().getColumn(2), f0 = restPoses[i].getBasis().getColumn(2);
            const btScalar yaw = std::fabs(std::atan2(f.x(), f.z()) - std::atan2(f0.x(), f0.z()));
            slow = std::sqrt(d.x() * d.x() + d.z() * d.z()) < 0.3f * dt && (yaw < 0.1f * dt || yaw > 6.2f);
        }
        restPoses.clear();
        for (btRigidBody* b : bodies) restPoses.push_back(b->getWorldTransform());
        if (!wantsHold) {
            heldSteps = 0;
            asleep = false;
            for (btRigidBody* b : bodies) b->activate(true);
            return;
        }
        bool allAsleep = true;
        for (btRigidBody* b : bodies) allAsleep = allAsleep && !b->isActive();
        if (asleep && allAsleep) return;
        if (asleep) heldSteps = 0;  // something woke it: wait for rest again
        asleep = false;
        if (!slow) {
            heldSteps = 0;
            return;
        }
        if (++heldSteps < 10) return;
        // Everything resting on the train (its cargo) sleeps with it; otherwise Bullet's islands
        // would wake the train at once, and a train woken without its suspension sinks.
        for (btRigidBody* b : Touching(bodies)) {
            b->setLinearVelocity(btVector3(0, 0, 0));
            b->setAngularVelocity(btVector3(0, 0, 0));
            b->setActivationState(ISLAND_SLEEPING);
        }
        asleep = true;
    }

    // The train bodies and every dynamic body in contact with them, directly or through others.
    static std::vector<btRigidBody*> Touching(std::vector<btRigidBody*> bodies) {
        btDiscreteDynamicsWorld* world = PhysicsWorld::Get().world();
        btDispatcher* d = world->getDispatcher();
        auto dynamic = [](const btCollisionObject* o) {
            const btRigidBody* b = btRigidBody::upcast(o);
            return b && !b->isStaticOrKinematicObject() && o->hasContactResponse();
        };
        for (size_t next = 0; next < bodies.size() && bodies.size() < 256; ++next) {
            for (int i = 0; i < d->getNumManifolds(); ++i) {
                const btPersistentManifold* m = d->getManifoldByIndexInternal(i);
                if (m->getNumContacts() == 0) continue;
                const btCollisionObject* a = m->getBody0();
                const btCollisionObject* b = m->getBody1();
                const btCollisionObject* other = a == bodies[next] ? b : b == bodies[next] ? a : nullptr;
                if (!other || !dynamic(other)) continue;
                auto* rb = const_cast<btRigidBody*>(btRigidBody::upcast(other));
                if (std::find(bodies.begin(), bodies.end(), rb) == bodies.end()) bodies.push_back(rb);
            }
        }
        return bodies;
    }

    void PostStep(float) override {
        if (!vehicle) return;
        for (int i = 0; i < vehicle->getNumWheels(); ++i) {
            GameObject* visual = owner.wheels_[static_cast<size_t>(i)].visual;
            if (!visual) continue;
            vehicle->updateWheelTransform(i, false);
            const btTransform& t = vehicle->getWheelTransformWS(i);
            visual->transform().SetPositionAndRotation(FromBt(t.getOrigin()), FromBt(t.getRotation()));
        }
    }
};

VehiclePhysics::VehiclePhysics() : state_(std::make_unique<VehicleState>(*this)) {}

VehiclePhysics::~VehiclePhysics() {
    if (state_->listening) PhysicsWorld::Get().RemoveListener(state_.get());
    hitch_.reset();
    trailer_.reset();
}

void VehiclePhysics::AddWheel(const WheelSettings& wheel) {
    wheels_.push_back(wheel);
}

void VehiclePhysics::SetHitch(const Vector3& localPoint, float reach) {
    hitchPoint_ = localPoint;
    hitchReach_ = reach;
    hasHitch_ = true;
}

void VehiclePhysics::SetCoupling(const Vector3& localPoint) {
    couplingPoint_ = localPoint;
    hasCoupling_ = true;
}

Rigidbody* VehiclePhysics::rigidbody() const {
    return gameObject()->GetComponent<Rigidbody>();
}

VehiclePhysics* VehiclePhysics::towedBy() const {
    return trailer_ && trailer_->attachedTo() ? &trailer_->attachedTo()->vehicle() : nullptr;
}

VehiclePhysics* VehiclePhysics::trainFront() {
    VehiclePhysics* v = this;
    for (int guard = 0; guard < 32; ++guard) {
        VehiclePhysics* next = v->towedBy();
        if (!next || next == this) break;
        v = next;
    }
    return v;
}

std::vector<VehiclePhysics*> VehiclePhysics::Train() {
    std::vector<VehiclePhysics*> out{this};
    VehiclePhysics* v = this;
    while (v->hitch_ && v->hitch_->attachedTrailer() && out.size() < 32) {
        v = &v->hitch_->attachedTrailer()->vehicle();
        if (std::find(out.begin(), out.end(), v) != out.end()) break;
        out.push_back(v);
    }
    return out;
}

float VehiclePhysics::speed() const {
    const Rigidbody* rb = rigidbody();
    if (!rb) return 0.0f;
    const Vector3 v = rb->velocity();
    return std::sqrt(v.x * v.x + v.z * v.z);
}

float VehiclePhysics::forwardSpeed() const {
    const Rigidbody* rb = rigidbody();
    return rb ? glm::dot(rb->velocity(), transform()->forward()) : 0.0f;
}

int VehiclePhysics::wheelsInContact() const {
    if (!state_->vehicle) return 0;
    int n = 0;
    for (int i = 0; i < state_->vehicle->getNumWheels(); ++i)
        n += state_->vehicle->getWheelInfo(i).m_raycastInfo.m_isInContact ? 1 : 0;
    return n;
}

bool VehiclePhysics::parked() const {
    const VehicleState& s = *const_cast<VehiclePhysics*>(this)->trainFront()->state_;
    return s.asleep && s.chassis && !s.chassis->isActive();
}

void VehiclePhysics::Awake() {
    if (!rigidbody())
        EngineLog::Write(LogSeverity::Error,
                         "[VehiclePhysics/Awake]: " + gameObject()->name() + " has no Rigidbody");
}

void VehiclePhysics::OnEnable() {
    PhysicsWorld::Get().AddListener(state_.get());
    state_->listening = true;
}

void VehiclePhysics::OnDisable() {
    PhysicsWorld::Get().RemoveListener(state_.get());
    state_->listening = false;
    state_->Destroy();
}

void VehiclePhysics::OnDestroy() {
    hitch_.reset();
    trailer_.reset();
}

void VehiclePhysics::Start() {
    startFrame_ = Time::frameCount();
}

void VehiclePhysics::Update() {
    // The modules come with the vehicle's start-up, one frame after its first frame.
    if (startFrame_ >= 0 && Time::frameCount() > startFrame_) {
        CreateModules();
        startFrame_ = -1;
    }
}

void VehiclePhysics::CreateModules() {
    if (hasHitch_ && !hitch_) hitch_ = std::make_unique<VehicleHitch>(*this, hitchPoint_, hitchReach_);
    if (hasCoupling_ && !trailer_) trailer_ = std::make_unique<VehicleTrailer>(*this, couplingPoint_);
}
