#include "services/ConsoleManager.h"

#include "core/ApplicationManager.h"
#include "core/Log.h"
#include "platform/console/DebugConsole.h"
#include "platform/render/RenderSettings.h"
#include "save/PlayerData.h"

void ConsoleManager::OnEnable() {
    DebugConsole::Current().Enable();
}

void ConsoleManager::OnDisable() {
    DebugConsole::Current().Disable();
}

void ConsoleManager::Start() {
    DebugConsole& console = DebugConsole::Current();
    console.AddCommand(
        "tp", "Teleports to destination",
        std::function<void(const std::string&)>([this](const std::string& key) { Teleport(key); }));
    console.AddCommand("quality", "Sets a new graphics quality level",
                       std::function<void(int)>([this](int level) { SetQuality(level); }));
    console.AddCommand("close", "Closes console debug window", std::function<void()>([this] { Close(); }));
}

void ConsoleManager::OnDestroy() {
    DebugConsole& console = DebugConsole::Current();
    for (const char* name : {"tp", "quality", "close"}) console.RemoveCommand(name);
}

// Any key is taken as it stands: a tester may send the truck to a place the catalog lacks.
void ConsoleManager::Teleport(const std::string& destination) {
    PlayerData::general.SetCurrentPosition(destination);
    ApplicationManager::LoadScene("Map", false);
}

// The renderer's level only; the settings screen's stored values and preset are left alone,
// so the next start (or the next change on the settings screen) applies them again.
void ConsoleManager::SetQuality(int level) {
    if (level < 0 || level >= kQualityLevels) {
        DebugConsole::Current().Error("no quality level " + std::to_string(level) + "; the levels are 0 to " +
                                      std::to_string(kQualityLevels - 1));
        return;
    }
    RenderSettings::Current().SetQualityLevel(level);
    Tarnwick::Log::Info("The renderer's quality level is now " + std::to_string(level));
}

void ConsoleManager::Close() {
    DebugConsole::Current().Hide();
}
