#pragma once
#include <string>

#include "platform/runtime/Component.h"

// The testers' console commands: "tp" moves the saved position and reloads the map, "quality"
// switches the renderer's quality level (the stored settings stay as they are), "close" hides
// the console. They are registered with the DebugConsole when the component starts and taken
// back when it is destroyed; the console listens to the keyboard (the backquote key) while the
// component is enabled. Lives on the persistent application object; main thread only.
class ConsoleManager : public Component {
public:
    static constexpr int kQualityLevels = 3;  // the renderer's levels 0 (low) to 2 (high)

    void Teleport(const std::string& destination);
    void SetQuality(int level);
    void Close();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void OnDestroy() override;
};
