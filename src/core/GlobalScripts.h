#pragma once
#include <string>

#include "platform/runtime/Component.h"

// The persistent application object's anchor. The first instance survives every scene load and
// makes the start-up scene switch once per launch; a later one removes itself before it starts.
class GlobalScripts : public Component {
public:
    static inline GlobalScripts* instance = nullptr;
    // Development and tests: start in this scene instead of the garage or the map ("Loading": the
    // transition screen on the way to the garage or the map, as always).
    static inline std::string startSceneOverride;

    static void ResetForTests();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    bool duplicate_ = false;
};
