#pragma once
#include <string>
#include <vector>

#include "content/scenes/TutorialLayer.h"
#include "content/ui/ControlBindings.h"
#include "core/events/GameEvents.h"
#include "platform/audio/AudioSource.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiInput.h"
#include "save/PlayerData.h"
#include "support/EconomyTestFixture.h"
#include "tutorial/TutorialController.h"
#include "tutorial/TutorialGarageLogic.h"
#include "tutorial/TutorialLocationLogic.h"
#include "tutorial/TutorialManager.h"
#include "tutorial/TutorialMapLogic.h"
#include "tutorial/TutorialScript.h"
#include "tutorial/TutorialWorldLogic.h"

// The sequencer on a persistent object as the program makes it, and four small play scenes that
// hold only their tutorial layer (built from the script as the real scenes build it) and three
// buttons: "purchaseButton", "ChangeSection" and "other", with the key K and the gamepad's x
// bound to "other".
// A scene named "Empty" has no tutorial controller.
class TutorialTest : public EconomyTest {
protected:
    void SetUp() override {
        EconomyTest::SetUp();
        UiInput::ResetForTests();
        LoadShippedCatalog();
        RegisterScene<TutorialGarageLogic>("Garage", StepScene::Garage);
        RegisterScene<TutorialMapLogic>("Map", StepScene::Map);
        RegisterScene<TutorialWorldLogic>("World", StepScene::World);
        RegisterScene<TutorialLocationLogic>("Location", StepScene::Location);
        SceneManager::Register("Empty", [](Scene&) { Buttons(); });
    }
    void TearDown() override {
        SceneManager::ResetForTests();
        EconomyTest::TearDown();
        UiInput::ResetForTests();
    }

    static const std::vector<TutorialStep>& ShippedSteps() {
        std::string error;
        const auto* steps = TutorialScript::Get(HAULROAD_SOURCE_DATA_DIR, &error);
        EXPECT_NE(steps, nullptr) << error;
        static const std::vector<TutorialStep> none;
        return steps ? *steps : none;
    }

    // The application object with the sequencer, started with `steps` (the shipped script by
    // default) after `stored` went into "gm_tutorial_step".
    TutorialManager* StartApp(int stored = 0, const std::vector<TutorialStep>* steps = nullptr) {
        store().SetInt("gm_tutorial_step", stored);
        GameObject* app = MakeApp();
        app->AddComponent<AudioSource>();
        manager = app->AddComponent<TutorialManager>();
        manager->_steps = steps ? *steps : ShippedSteps();
        Step();
        return manager;
    }

    // Loads the scene and runs the frame that activates it.
    void Load(const std::string& scene) {
        SceneManager::LoadScene(scene);
        Step(2);
    }
    static TutorialController* Controller() { return SceneManager::FindObjectOfType<TutorialController>(); }
    static bool PopupShown(int step) {
        GameObject* popup = Controller() ? Controller()->FindPopup(step) : nullptr;
        return popup && popup->activeInHierarchy();
    }
    static bool PointerShown(int step) {
        GameObject* pointer = Controller() ? Controller()->FindPointer(step) : nullptr;
        return pointer && pointer->activeSelf();
    }
    static void Next() { GameEvents::current->TutorialNext(); }
    static Button* FindButton(const std::string& name) {
        for (Button* b : SceneManager::FindObjectsOfType<Button>())
            if (b->gameObject()->name() == name) return b;
        return nullptr;
    }

    TutorialManager* manager = nullptr;

private:
    static void Buttons() {
        GameObject* canvas = UiFactory::Canvas("TestCanvas", 0);
        float x = 200.0f;
        for (const char* name : {"purchaseButton", "ChangeSection", "other"}) {
            UiFactory::Place(UiFactory::Button(canvas, name, name), {0, 0}, {0, 0}, {x, 200}, {200, 100});
            x += 400.0f;
        }
        auto* bindings = GameObject::Create("Bindings")->AddComponent<ControlBindings>();
        bindings->keys = {{"K", "other"}};
        bindings->gamepadButtons = {{"x", "other"}};
    }
    template <class Logic>
    static void RegisterScene(const std::string& name, StepScene scene) {
        SceneManager::Register(name, [scene](Scene&) {
            Buttons();
            BuildTutorialLayer<Logic>(scene, {});
        });
    }
};
