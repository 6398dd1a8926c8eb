#pragma once
#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"

class Collider;
class GameObject;

// The crane hook's trigger volume. Remembers the "Cargo" object most recently reported inside
// it, which is what the crane catches; forgets it when that same object leaves. With several
// units inside, the later entry wins, and once it leaves the hook remembers none of them until
// one enters again. Caught units hang from this object's transform.
// Sits on the object with the hook's trigger collider. Main thread only.
class HookController : public Component {
public:
    // The unit under the hook, or null. Turns null by itself when the unit is destroyed.
    Ref<GameObject> cargo;

    void OnTriggerEnter(Collider* other) override;
    void OnTriggerExit(Collider* other) override;
};
