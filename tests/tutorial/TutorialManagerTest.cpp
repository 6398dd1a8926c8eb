#include "tutorial/TutorialManager.h"

#include <gtest/gtest.h>

#include "core/ui/GamePausePopup.h"
#include "platform/runtime/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiScreen.h"
#include "services/Analytics.h"
#include "tutorial/TutorialFixture.h"

namespace {

int completions = 0;
void CountCompletion() {
    ++completions;
}

class TutorialManagerTest : public TutorialTest {
protected:
    void SetUp() override {
        TutorialTest::SetUp();
        completions = 0;
    }
    void Listen() { GameEvents::current->OnTutorialComplete.Subscribe(&CountCompletion); }
    void TearDown() override {
        if (GameEvents::current) GameEvents::current->OnTutorialComplete.Unsubscribe(&CountCompletion);
        TutorialTest::TearDown();
    }
    static TutorialStep Popup(int index, StepScene scene = StepScene::Garage) {
        TutorialStep s;
        s.index = index;
        s.scene = scene;
        s.text = "Step " + std::to_string(index) + ".";
        return s;
    }
    static TutorialStep Action(int index, StepScene scene, const std::string& target) {
        TutorialStep s = Popup(index, scene);
        s.type = StepType::Action;
        s.text.clear();
        s.pointer.target = target;
        return s;
    }
};

// A fresh install shows step 0 when the garage loads; one that already owns mimas with step 0
// stored is marked finished at start, with 124 stored, and shows nothing.
TEST_F(TutorialManagerTest, TheSkipRuleFinishesTheTutorialForAnOwnerOfMimas) {
    for (const bool owned : {false, true}) {
        SCOPED_TRACE(owned ? "mimas owned" : "fresh install");
        TearDown();
        SetUp();
        GameObject* app = MakeApp();
        PlayerData::vehicles["mimas"].SetIsPurchased(owned);
        Listen();
        app->AddComponent<AudioSource>();
        manager = app->AddComponent<TutorialManager>();
        manager->_steps = ShippedSteps();
        Step();
        Load("Garage");
        EXPECT_EQ(TutorialManager::IsComplete(), owned);
        EXPECT_EQ(store().GetInt("gm_tutorial_step", -1), owned ? 124 : -1);
        EXPECT_EQ(completions, owned ? 1 : 0);
        EXPECT_EQ(PopupShown(0), !owned);
        // Nothing the popups would raise moves a finished tutorial.
        Next();
        EXPECT_EQ(TutorialManager::StepIndex(), owned ? static_cast<int>(ShippedSteps().size()) - 1 : 1);
    }
}

// Advancing into a quick-save step stores its own index (saveIndex 0) or its saveIndex, earlier or
// later; any other step stores nothing.
TEST_F(TutorialManagerTest, AQuickSaveStepStoresItsResumeIndex) {
    struct Case {
        bool quickSave;
        int saveIndex;
        int stored;
    };
    for (const Case& c : {Case{true, 0, 2}, Case{true, 1, 1}, Case{true, 3, 3}, Case{false, 0, 0}}) {
        SCOPED_TRACE(std::to_string(c.quickSave) + " " + std::to_string(c.saveIndex));
        TearDown();
        SetUp();
        std::vector<TutorialStep> steps = {Popup(0), Popup(1), Popup(2), Popup(3)};
        steps[2].quickSave = c.quickSave;
        steps[2].saveIndex = c.saveIndex;
        StartApp(0, &steps);
        Load("Garage");
        Next();
        EXPECT_EQ(store().GetInt("gm_tutorial_step", -1), 0);
        Next();
        EXPECT_EQ(TutorialManager::StepIndex(), 2);
        EXPECT_EQ(store().GetInt("gm_tutorial_step", -1), c.stored);
    }
}

// A stored step outside the script goes on at the nearest step, with a warning; a finished
// tutorial's 124 goes without one.
TEST_F(TutorialManagerTest, AStoredStepOutsideTheScriptGoesOnAtTheNearestStep) {
    const int last = static_cast<int>(ShippedSteps().size()) - 1;
    for (auto [stored, expected] : {std::pair{-3, 0}, std::pair{500, last}, std::pair{24, 24}}) {
        SCOPED_TRACE(stored);
        TearDown();
        SetUp();
        const size_t warned = CountLogged("lies outside the script");
        StartApp(stored);
        EXPECT_EQ(TutorialManager::StepIndex(), expected);
        EXPECT_EQ(CountLogged("lies outside the script") - warned, stored == expected ? 0u : 1u);
        ASSERT_LT(TutorialManager::StepIndex(), static_cast<int>(TutorialManager::Steps().size()));
    }
}

// A step of another scene waits for its scene; the previous action step's pointer is hidden only
// where the next step is shown, in the same scene.
TEST_F(TutorialManagerTest, AStepOfAnotherSceneWaitsAndThePointerGoesOnlyInTheSameScene) {
    const std::vector<TutorialStep> steps = {Action(0, StepScene::Garage, "purchaseButton"),
                                             Action(1, StepScene::Garage, "ChangeSection"),
                                             Popup(2, StepScene::Map), Popup(3, StepScene::Map)};
    StartApp(0, &steps);
    Load("Garage");
    EXPECT_TRUE(PointerShown(0));
    Next();
    EXPECT_FALSE(PointerShown(0));
    EXPECT_TRUE(PointerShown(1));
    Next();  // step 2 belongs to the map: nothing changes in the garage
    EXPECT_EQ(TutorialManager::StepIndex(), 2);
    EXPECT_TRUE(PointerShown(1));
    Load("Map");
    EXPECT_TRUE(PopupShown(2));
}

// A scene without a controller leaves the tutorial alone there, with a warning.
TEST_F(TutorialManagerTest, ASceneWithoutAControllerShowsNothing) {
    const std::vector<TutorialStep> steps = {Action(0, StepScene::Garage, "purchaseButton"), Popup(1)};
    StartApp(0, &steps);
    SceneManager::Register("Garage", [](Scene&) { UiFactory::Canvas("Bare", 0); });
    Load("Garage");
    EXPECT_EQ(CountLogged("No tutorial controller in the scene Garage"), 1u);
    EXPECT_EQ(TutorialManager::StepIndex(), 0);
}

// The last step marks the tutorial complete and raises the event once; after that TutorialNext
// changes nothing.
TEST_F(TutorialManagerTest, TheLastStepCompletesTheTutorial) {
    const auto& steps = ShippedSteps();
    const int last = static_cast<int>(steps.size()) - 1;
    StartApp(last - 1);
    Listen();
    Load(StepSceneName(steps[last - 1].scene));
    Next();
    EXPECT_TRUE(TutorialManager::IsComplete());
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(PopupShown(last));
    Next();
    EXPECT_EQ(TutorialManager::StepIndex(), last);
    EXPECT_EQ(completions, 1);
    const auto events = SentEvents();
    EXPECT_EQ(std::count(events.begin(), events.end(), "tutorial_complete"), 1);
}

// The pause popup's menu action rewinds an unfinished tutorial to the stored resume index.
TEST_F(TutorialManagerTest, ThePauseMenuRewindsToTheResumeIndex) {
    StartApp(20);
    Load("Map");
    for (int i = 0; i < 3; ++i) Next();
    ASSERT_EQ(TutorialManager::StepIndex(), 23);
    GameObject* pause = GameObject::Create("Pause");
    pause->SetActive(false);
    pause->AddComponent<GamePausePopup>()->Menu();
    EXPECT_EQ(TutorialManager::StepIndex(), 20);
}

// An ordinary action step locks every other button, against a tap and its bound key and gamepad button;
// the step's own control stays usable, and the next step gives the locks back.
TEST_F(TutorialManagerTest, ALockedButtonRefusesATapAndABoundKey) {
    const std::vector<TutorialStep> steps = {Action(0, StepScene::Garage, "purchaseButton"), Popup(1)};
    StartApp(0, &steps);
    Load("Garage");
    int others = 0, purchases = 0;
    FindButton("other")->onClick.AddListener(FindButton("other"), [&] { ++others; });
    FindButton("purchaseButton")->onClick.AddListener(FindButton("purchaseButton"), [&] { ++purchases; });
    const auto tap = [&](const char* name) {
        const Vector2 at = FindButton(name)->GetComponent<RectTransform>()->screenRect().center();
        UiInput::Current().PointerDown(0, at);
        UiInput::Current().PointerUp(0, at);
    };
    tap("other");
    UiInput::Current().KeyDown("K");
    UiInput::Current().KeyUp("K");
    UiInput::Current().GamepadButtonDown("x");
    UiInput::Current().GamepadButtonUp("x");
    tap("purchaseButton");
    EXPECT_EQ(others, 0);
    EXPECT_EQ(purchases, 1);
    Next();
    GameObject* popup = Controller()->FindPopup(1);
    ASSERT_NE(popup, nullptr);
    popup->SetActive(false);  // the player read it
    tap("other");
    UiInput::Current().KeyDown("K");
    UiInput::Current().KeyUp("K");
    UiInput::Current().GamepadButtonDown("x");
    UiInput::Current().GamepadButtonUp("x");
    EXPECT_EQ(others, 3);
}

// A button the game itself had locked stays locked when the step gives its locks back.
TEST_F(TutorialManagerTest, UnlockingGivesBackOnlyWhatTheStepLocked) {
    const std::vector<TutorialStep> steps = {Action(0, StepScene::Garage, "purchaseButton"),
                                             Action(1, StepScene::Garage, "ChangeSection"), Popup(2)};
    StartApp(0, &steps);
    SceneManager::Register("Garage", [](Scene&) {
        GameObject* canvas = UiFactory::Canvas("TestCanvas", 0);
        for (const char* name : {"purchaseButton", "ChangeSection", "other"})
            UiFactory::Button(canvas, name, name)
                ->SetInteractable(std::string(name) != "other");  // too few coins
        BuildTutorialLayer<TutorialGarageLogic>(StepScene::Garage, {});
    });
    Load("Garage");
    ASSERT_TRUE(PointerShown(0));
    ASSERT_FALSE(FindButton("ChangeSection")->interactable());
    Next();
    Next();
    EXPECT_FALSE(FindButton("other")->interactable());
    EXPECT_TRUE(FindButton("purchaseButton")->interactable());
    EXPECT_TRUE(FindButton("ChangeSection")->interactable());
}

// Each shown step with a sound plays it, and stops the previous one even when it has none.
TEST_F(TutorialManagerTest, EachStepPlaysItsSoundAndStopsThePrevious) {
    std::vector<TutorialStep> steps = {Popup(0), Popup(1), Popup(2)};
    steps[0].soundFrom = 440.0f;
    steps[0].soundTo = 660.0f;
    StartApp(0, &steps);
    Load("Garage");
    auto* source = manager->gameObject()->GetComponent<AudioSource>();
    ASSERT_TRUE(source->isPlaying());
    ASSERT_NE(manager->lastSound(), nullptr);
    EXPECT_NEAR(manager->lastSound()->length(), 0.24f, 0.01f);
    Next();
    EXPECT_FALSE(source->isPlaying());
}

}  // namespace
