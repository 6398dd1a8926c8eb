#pragma once
#include "platform/runtime/Component.h"
#include "platform/runtime/Routine.h"

// The economy's clock, on the persistent application object: from its first frame on, every 10
// seconds of game time it runs one production step of every source record, in catalog order.
// Game time stands still while the game is paused, and so does production; nothing is made up
// for time the game was not running. Main thread only.
class ResourceManager : public Component {
public:
    static constexpr float kTickSeconds = 10.0f;

protected:
    void Start() override;

private:
    Routine Production();
};
