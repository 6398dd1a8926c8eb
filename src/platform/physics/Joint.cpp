/*
 * Keeps a joint's settings and registers it with PhysicsWorld while enabled. Registering builds
 * nothing: the world makes missing constraints at its next sync. Setters therefore store the
 * value, then drop the constraint through Rebuild.
 */
#include "platform/physics/Joint.h"

#include "platform/physics/PhysicsWorld.h"

Joint::Joint() : state_(std::make_unique<PhysicsJointState>()) {}
Joint::~Joint() {
    // The world lists a raw pointer to state_, which must go before the state is freed.
    if (state_->registered) PhysicsWorld::Get().Unregister(this);
}

void Joint::OnEnable() {
    PhysicsWorld::Get().Register(this);
}
void Joint::OnDisable() {
    PhysicsWorld::Get().Unregister(this);
}
// The new constraint starts from the poses at that sync, so a hinge's angle restarts at 0.
void Joint::Rebuild() {
    PhysicsWorld::Get().RebuildJoint(this);
}

void Joint::SetConnectedBody(Rigidbody* body) {
    connectedBody_ = Ref<Rigidbody>(body);
    Rebuild();
}
void Joint::SetAnchor(const Vector3& local) {
    anchor_ = local;
    Rebuild();
}
void Joint::SetAxis(const Vector3& local) {
    axis_ = local;
    Rebuild();
}
void Joint::SetAutoConfigureConnectedAnchor(bool automatic) {
    autoConfigure_ = automatic;
    Rebuild();
}
void Joint::SetConnectedAnchor(const Vector3& local) {
    connectedAnchor_ = local;
    Rebuild();
}
bool Joint::isBuilt() const {
    return state_->constraint != nullptr;
}
