#pragma once
#include "PhysicsScene.h"
#include "platform/physics/Physics.h"
#include "support/TestRuntime.h"

namespace physics_test {

// A clean runtime and default physics settings for every test.
class PhysicsTest : public RuntimeTest {
protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        Physics::ResetForTests();
    }
};

}  // namespace physics_test
