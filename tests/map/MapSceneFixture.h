#pragma once
// A clean application with the shipped catalog (or one a test fills), the persistent channels,
// a scripted ads service and every scene registered; `OpenMap` loads the Map scene and lets it
// start. Controls are used as a player uses them: taps through the input script runner (the UI
// hit test), drags through UiInput.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/Content.h"
#include "core/ApplicationManager.h"
#include "core/GameTypes.h"
#include "core/events/MapEvents.h"
#include "map/MapManager.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/SceneManager.h"
#include "platform/script/InputScriptRunner.h"
#include "platform/services/AdsService.h"
#include "platform/services/ScriptedAdsService.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiFind.h"
#include "platform/ui/UiInput.h"
#include "save/PlayerData.h"
#include "services/AdsManager.h"
#include "support/EconomyTestFixture.h"

class MapSceneTest : public EconomyTest {
protected:
    void SetUp() override {
        EconomyTest::SetUp();
        ApplicationManager::ResetForTests();
        MapManager::ResetForTests();
        AdsManager::ResetForTests();
        ads = std::make_shared<ScriptedAdsService>();
        AdsService::SetCurrent(ads);
    }
    void TearDown() override {
        EconomyTest::TearDown();
        MapManager::ResetForTests();
        AdsManager::ResetForTests();
        AdsService::SetCurrent(nullptr);
    }

    // The catalog must be filled first (LoadShippedCatalog or FillCatalog).
    void OpenMap() {
        GameObject* app = MakeApp();
        app->AddComponent<AdsManager>();
        GameObject::DontDestroyOnLoad(app);
        RegisterContent(ContentOptions{HAULROAD_SOURCE_DATA_DIR, ""});
        SceneManager::LoadScene("Map");
        Step(2);
        ASSERT_NE(SceneManager::activeScene(), nullptr);
        ASSERT_EQ(SceneManager::activeScene()->name(), "Map");
    }

    // Plays script lines ("tap forest\ntap logs"); fails the test with the runner's message.
    void Play(const std::string& lines) {
        InputScriptRunner runner = InputScriptRunner::FromText(lines, "test");
        for (int frame = 0; frame < 2000 && !runner.done(); ++frame) {
            runner.Step();
            if (!runner.done()) Step();
        }
        ASSERT_TRUE(runner.finished()) << runner.error();
    }

    bool IsOpen(const std::string& popup) const { return !UiFind::AllActive(popup).empty(); }

    static Vector2 ScreenCentre(GameObject* o) {
        return o->GetComponent<RectTransform>()->screenRect().center();
    }

    // Drags the map with the mouse until the named control sits in the middle of the screen.
    void DragIntoView(const std::string& name) {
        GameObject* target = UiFind::Control(name);
        ASSERT_NE(target, nullptr) << name;
        const Vector2 middle(960.0f, 540.0f);
        const Vector2 start(700.0f, 400.0f);
        const Vector2 delta = middle - ScreenCentre(target);
        UiInput& input = UiInput::Current();
        input.PointerDown(UiInput::kMouse, start);
        Step();
        for (int i = 1; i <= 10; ++i) {
            input.PointerMove(UiInput::kMouse, start + delta * (static_cast<float>(i) / 10.0f));
            Step();
        }
        input.PointerUp(UiInput::kMouse, start + delta);
        Step();
    }

    std::shared_ptr<ScriptedAdsService> ads;
};

// Records what the map channel reports, for the tests that compare it.
struct MapWatcher {
    std::vector<std::string> seen;
    void Drive(const std::string& key) { seen.push_back("drive " + key); }
    void UpgradeFailed(const ActionFailureReason& r) { seen.push_back("upgrade failed " + EnumName(r)); }
    void UpgradeComplete() { seen.push_back("upgrade complete"); }
    void SourceOpen(const std::string& key) { seen.push_back("source open " + key); }
    void FactoryOpen(const std::string& key) { seen.push_back("factory open " + key); }
    void BuildingClose() { seen.push_back("building close"); }

    void Attach() {
        auto& m = *MapEvents::current;
        m.OnClickDrive.Subscribe(this, &MapWatcher::Drive);
        m.OnSourceUpgradeFailed.Subscribe(this, &MapWatcher::UpgradeFailed);
        m.OnSourceUpgradeComplete.Subscribe(this, &MapWatcher::UpgradeComplete);
        m.OnSourcePopupOpen.Subscribe(this, &MapWatcher::SourceOpen);
        m.OnFactoryPopupOpen.Subscribe(this, &MapWatcher::FactoryOpen);
        m.OnBuildingPopupClose.Subscribe(this, &MapWatcher::BuildingClose);
    }
    void Detach() {
        if (!MapEvents::current) return;
        auto& m = *MapEvents::current;
        m.OnClickDrive.Unsubscribe(this, &MapWatcher::Drive);
        m.OnSourceUpgradeFailed.Unsubscribe(this, &MapWatcher::UpgradeFailed);
        m.OnSourceUpgradeComplete.Unsubscribe(this, &MapWatcher::UpgradeComplete);
        m.OnSourcePopupOpen.Unsubscribe(this, &MapWatcher::SourceOpen);
        m.OnFactoryPopupOpen.Unsubscribe(this, &MapWatcher::FactoryOpen);
        m.OnBuildingPopupClose.Unsubscribe(this, &MapWatcher::BuildingClose);
    }
};
