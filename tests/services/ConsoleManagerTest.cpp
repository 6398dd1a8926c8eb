/*
 * Runs console commands as text and checks their effect on the saved position, the renderer and
 * the console window. The fixture builds one application object holding the ApplicationManager and
 * the ConsoleManager, with empty scenes standing ready for loading. The console and the render
 * settings are process-wide, so they are reset on both sides of each test.
 */
#include "core/ApplicationManager.h"
#include "platform/console/DebugConsole.h"
#include "platform/render/RenderSettings.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/SceneManager.h"
#include "platform/ui/UiInput.h"
#include "save/PlayerData.h"
#include "services/ConsoleManager.h"
#include "support/EconomyTestFixture.h"

namespace {

class ConsoleManagerTest : public EconomyTest {
protected:
    void SetUp() override {
        EconomyTest::SetUp();
        DebugConsole::ResetForTests();
        RenderSettings::ResetForTests();
        FillCatalog({});
        SceneManager::Register("Loading", [](Scene&) {});
        SceneManager::Register("Map", [](Scene&) {});
        app = MakeApp();
        app->AddComponent<ApplicationManager>();
        manager = app->AddComponent<ConsoleManager>();
        Step();  // the commands are registered when the component starts
    }
    void TearDown() override {
        DebugConsole::ResetForTests();
        RenderSettings::ResetForTests();
        EconomyTest::TearDown();
    }
    GameObject* app = nullptr;
    ConsoleManager* manager = nullptr;
};

TEST_F(ConsoleManagerTest, TpSavesAnyKeyAsThePositionAndAlwaysReloadsTheMap) {
    // "nowhere" shows that the key is not checked against known places, and the repeated "forest"
    // that going to the same place still reloads. Three commands therefore give three loading
    // lines.
    for (const char* key : {"forest", "nowhere", "forest"}) {
        EXPECT_TRUE(DebugConsole::Current().Execute(std::string("tp ") + key).ok);
        EXPECT_EQ(PlayerData::general.CurrentPosition(), key);
        EXPECT_EQ(ApplicationManager::nextSceneName, "Map");
    }
    EXPECT_EQ(CountLogged("Loading the \"Map\" scene"), 3u);
}

TEST_F(ConsoleManagerTest, QualitySwitchesTheRendererAndLeavesTheStoredSettings) {
    store().SetInt("gm_settings_quality_preset", 1);
    // The key count is taken before the commands, so a setting written under a new name would also
    // be noticed.
    const size_t keys = store().values().size();
    EXPECT_TRUE(DebugConsole::Current().Execute("quality 0").ok);
    EXPECT_EQ(RenderSettings::Current().qualityLevel(), 0);
    EXPECT_FALSE(RenderSettings::Current().mainLightCastShadows());
    EXPECT_TRUE(DebugConsole::Current().Execute("quality 2").ok);
    EXPECT_EQ(RenderSettings::Current().msaaSampleCount(), 4);
    const DebugConsole::Result bad = DebugConsole::Current().Execute("quality 3");
    EXPECT_FALSE(bad.ok);
    EXPECT_EQ(bad.message, "no quality level 3; the levels are 0 to 2");
    // The refused command leaves the level at 2, as set by the last accepted one.
    EXPECT_EQ(RenderSettings::Current().qualityLevel(), 2);
    EXPECT_EQ(store().values().size(), keys);
    EXPECT_EQ(store().GetInt("gm_settings_quality_preset"), 1);
}

TEST_F(ConsoleManagerTest, CloseHidesTheWindowAndTheBackquoteWorksOnlyWhileEnabled) {
    UiInput::Current().KeyDown("`");
    EXPECT_TRUE(DebugConsole::Current().isOpen());
    EXPECT_TRUE(DebugConsole::Current().Execute("close").ok);
    EXPECT_FALSE(DebugConsole::Current().isOpen());
    // Disabling the component stops the key from opening the window; the commands go away only
    // with the object, which the last check covers after a frame.
    manager->SetEnabled(false);
    UiInput::Current().KeyDown("`");
    EXPECT_FALSE(DebugConsole::Current().isOpen());
    GameObject::Destroy(app);
    Step();
    EXPECT_FALSE(DebugConsole::Current().HasCommand("tp"));
}

}  // namespace
