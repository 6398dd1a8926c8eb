#pragma once
#include "platform/runtime/Component.h"

// The loading-area marker: turns once about its vertical axis every 5 seconds of game time, at
// constant speed, while it is enabled.
class LoadingAreaAnimation : public Component {
protected:
    void OnEnable() override;
    void OnDisable() override;
};
