#pragma once
#include <string>

#include "content/Content.h"
#include "core/ApplicationManager.h"
#include "core/GlobalScripts.h"
#include "garage/VehicleManager.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/SceneManager.h"
#include "platform/script/InputScriptRunner.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiFind.h"
#include "platform/ui/UiInput.h"
#include "platform/ui/UiScreen.h"
#include "save/PlayerData.h"
#include "support/EconomyTestFixture.h"

// The program's content with the shipped catalog, started from the start-up scene into the
// garage, as a fresh install does. Controls are found and tapped by name, as a player would.
class GarageSceneTest : public EconomyTest {
protected:
    void SetUp() override {
        EconomyTest::SetUp();
        GlobalScripts::ResetForTests();
        ApplicationManager::ResetForTests();
        VehicleManager::ResetForTests();
        UiScreen::ResetForTests();
        UiInput::ResetForTests();
        // These tests are about the garage itself: the tutorial's garage steps are tested with
        // the tutorial (tests/tutorial), so here it is finished.
        KeyValueStore::Current().SetInt("gm_tutorial_complete", 1);
        FillTheCatalog();
        RegisterContent(ContentOptions{HAULROAD_SOURCE_DATA_DIR, ""});
    }
    void TearDown() override {
        EconomyTest::TearDown();
        GlobalScripts::ResetForTests();
        VehicleManager::ResetForTests();
        UiInput::ResetForTests();
    }

    // The shipped catalog unless a test needs another.
    virtual void FillTheCatalog() { LoadShippedCatalog(); }

    std::string ActiveScene() const {
        Scene* s = SceneManager::activeScene();
        return s ? s->name() : "";
    }
    void OpenGarage() {
        SceneManager::LoadScene(kStartupSceneName);
        ASSERT_TRUE(StepUntil([&] { return ActiveScene() == "Garage"; }, 1200));
        Step(2);
    }
    // Plays script lines to the end; fails the test with the runner's message otherwise.
    void Play(const std::string& lines) {
        InputScriptRunner runner = InputScriptRunner::FromText(lines, "garage.txt");
        runner.Attach();
        StepUntil([&] { return runner.done(); }, 60 * 120);
        EXPECT_TRUE(runner.finished()) << runner.error();
        runner.Detach();
    }
    // Whether a control of this name (or path) is on screen.
    static bool Shown(const std::string& name) { return !UiFind::AllActive(name).empty(); }
    static std::string Text(const std::string& path) {
        GameObject* o = UiFind::Control(path);
        Label* label = o ? o->GetComponentInChildren<Label>() : nullptr;
        return label ? label->text() : "<no label at " + path + ">";
    }
};
