/*
 * Drives the game's scene flow step by step: from the start-up scene through the Loading scene to
 * Garage, Map or Location, along with pausing and the internet check. A typical test prepares
 * stored values, asks for a scene and steps the runtime until it is active, reading log lines,
 * labels and game time on the way. GlobalScripts and ApplicationManager keep static state, so the
 * fixture resets both before it registers the content. Transition times are game seconds, not
 * wall-clock time.
 */
#include <chrono>
#include <set>
#include <thread>

#include "content/Content.h"
#include "core/ApplicationManager.h"
#include "core/GlobalScripts.h"
#include "core/LoadingUI.h"
#include "platform/audio/AudioSystem.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/SceneManager.h"
#include "platform/runtime/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "save/PlayerData.h"
#include "support/LoopbackServer.h"
#include "support/TestRuntime.h"

namespace {

class ApplicationFlowTest : public RuntimeTest {
protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        GlobalScripts::ResetForTests();
        ApplicationManager::ResetForTests();
        RegisterContent(ContentOptions{HAULROAD_SOURCE_DATA_DIR, ""});
    }
    void TearDown() override {
        RuntimeTest::TearDown();
        GlobalScripts::ResetForTests();
    }
    std::string ActiveScene() const {
        Scene* s = SceneManager::activeScene();
        return s ? s->name() : "";
    }
    // Game seconds from now until `scene` is active.
    double SecondsUntil(const std::string& scene) {
        const double start = Time::timeAsDouble();
        // A timeout fails the test here, so callers may ignore the result. It has to be EXPECT:
        // the ASSERT macros return without a value and do not compile in a function that returns
        // double.
        EXPECT_TRUE(StepUntil([&] { return ActiveScene() == scene; }, 1200)) << scene;
        return Time::timeAsDouble() - start;
    }
};

TEST_F(ApplicationFlowTest, FreshInstallGoesThroughLoadingToTheGarage) {
    SceneManager::LoadScene(kStartupSceneName);
    // Two steps reach the transition screen but do not yet leave it.
    Step(2);
    EXPECT_EQ(ActiveScene(), "Loading");
    EXPECT_TRUE(Logged("[ApplicationManager/LoadScene]: Loading the \"Garage\" scene"));
    SecondsUntil("Garage");
    EXPECT_NE(GameObject::Find("Application"), nullptr);  // the persistent object survived
    EXPECT_EQ(store().GetString("gm_app_version"), HAULROAD_VERSION);
}

TEST_F(ApplicationFlowTest, AStoredBuildingPositionStartsInTheMap) {
    store().SetString("gm_general_position", "forest");
    SceneManager::LoadScene(kStartupSceneName);
    SecondsUntil("Map");
    // Reaching the map is not enough; the log also shows that the garage was not loaded on the
    // way.
    EXPECT_FALSE(Logged("Loading the \"Garage\" scene"));
}

TEST_F(ApplicationFlowTest, AnAdvertHoldsTheTransitionOneSecondLonger) {
    SceneManager::LoadScene(kStartupSceneName);
    SecondsUntil("Garage");
    ApplicationManager::LoadScene("Map", false);
    const double plain = SecondsUntil("Map");
    ApplicationManager::LoadScene("Garage", true);
    const double withAd = SecondsUntil("Garage");
    EXPECT_NEAR(plain, 1.0, 0.1);
    // Taking the difference cancels what both transitions have in common, so the tolerance can be
    // tighter than for the plain one. The advert makes about 2.0 seconds out of 1.0.
    EXPECT_NEAR(withAd - plain, 1.0, 0.05);
}

TEST_F(ApplicationFlowTest, ASecondGlobalScriptsRemovesItselfAndSwitchesNothing) {
    SceneManager::LoadScene(kStartupSceneName);
    SecondsUntil("Garage");
    GlobalScripts* first = GlobalScripts::instance;
    GameObject* other = GameObject::Create("AnotherApplication");
    other->AddComponent<GlobalScripts>();
    Step(3);
    EXPECT_EQ(GlobalScripts::instance, first);
    EXPECT_EQ(other->GetComponent<GlobalScripts>(), nullptr);
    // The one line comes from the first start. A second would mean that the duplicate had chosen a
    // start scene too before it removed itself.
    EXPECT_EQ(CountLogged("Loading the \"Garage\" scene"), 1u);
    EXPECT_EQ(ActiveScene(), "Garage");
}

TEST_F(ApplicationFlowTest, CaptionCyclesThroughItsFourStates) {
    std::string text = "Loading.";
    // The caller keeps both values between steps, and they must agree at the start: one dot in the
    // text, one in the counter. The cycle runs through 1, 2, 3 and 0 dots, and five steps carry it
    // past the wrap.
    int dots = 1;
    std::vector<std::string> seen{text};
    for (int i = 0; i < 5; ++i) {
        LoadingUI::StepCaption(text, dots);
        seen.push_back(text);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"Loading.", "Loading..", "Loading...", "Loading", "Loading.",
                                              "Loading.."}));
}

TEST_F(ApplicationFlowTest, TheTransitionScreenShowsCaptionAndFillsItsBar) {
    SceneManager::LoadScene(kStartupSceneName);
    SecondsUntil("Garage");
    ApplicationManager::LoadScene("Map", true);
    Step(2);
    // The labels disappear with the transition screen while the test still holds them. A Ref can
    // be tested for that, as the hook below does, where a plain pointer would dangle.
    Ref<Label> caption(GameObject::Find("loadingText")->GetComponent<Label>());
    Ref<Label> percent(GameObject::Find("percentText")->GetComponent<Label>());
    EXPECT_EQ(caption->text(), "Loading.");
    EXPECT_EQ(percent->text(), "0%");
    // With the advert the transition takes about two seconds, so after one the screen is still up
    // and the caption has moved on by one state.
    StepSeconds(1.0);
    EXPECT_EQ(caption->text(), "Loading..");
    // What each drawn frame showed, until the labels go with the transition screen.
    std::vector<std::string> shown;
    // Sampled while rendering, because once the map is active the labels are gone and the last
    // percentage could no longer be read.
    Runtime::Get().AddHook(Runtime::Phase::Render, [&] {
        if (percent) shown.push_back(percent->text());
    });
    EXPECT_TRUE(StepUntil([&] { return ActiveScene() == "Map"; }));
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back(), "100%");
}

// An unknown scene, or the transition screen itself (which would go on loading itself), as the
// target would leave the player on the transition screen for good.
TEST_F(ApplicationFlowTest, AnUnknownSceneOrTheTransitionScreenKeepsThePlayerWhereHeIs) {
    SceneManager::LoadScene(kStartupSceneName);
    SecondsUntil("Garage");
    for (const auto& [scene, line] : std::vector<std::pair<std::string, std::string>>{
             {"Nowhere", "There is no \"Nowhere\" scene to load"},
             {"Loading", "The \"Loading\" scene is the way to a scene, not one to load"}}) {
        ApplicationManager::LoadScene(scene, false);
        // Stepping on gives a wrongly accepted load the time to show itself; right after the call
        // the garage would still be active in either case.
        Step(120);
        EXPECT_EQ(ActiveScene(), "Garage") << scene;
        EXPECT_TRUE(Logged(line)) << scene;
    }
}

// Starting "in" the transition screen shows it on the way to the usual start, never for good.
TEST_F(ApplicationFlowTest, StartingInTheTransitionScreenGoesOnToTheStartUpChoice) {
    store().SetString("gm_general_position", "forest");
    // Loading cannot be the final target, so the stored position decides instead: "forest" leads
    // to the map, just as it would with no override.
    GlobalScripts::startSceneOverride = "Loading";
    SceneManager::LoadScene(kStartupSceneName);
    Step(2);
    EXPECT_EQ(ActiveScene(), "Loading");
    EXPECT_LT(SecondsUntil("Map"), 3.0);
}

TEST_F(ApplicationFlowTest, PercentageIsClampedAndRounded) {
    // The bar is full at a progress of 0.9, so 0.405 / 0.9 = 0.45 gives "45%". The division may
    // land just under that in floating point, which is why the text is rounded. Values outside the
    // range end at 0% or 100%.
    struct Case {
        float progress;
        const char* text;
    } cases[] = {{-0.5f, "0%"}, {0.0f, "0%"}, {0.405f, "45%"}, {0.9f, "100%"}, {1.0f, "100%"}, {3.0f, "100%"}};
    for (const auto& c : cases) EXPECT_EQ(LoadingUI::FormatPercent(LoadingUI::FillFor(c.progress)), c.text) << c.progress;
}

TEST_F(ApplicationFlowTest, PauseStopsGameTimeAndSoundUntilResumed) {
    ApplicationManager::SetPause(true);
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_TRUE(AudioSystem::Get().paused());
    const float t = Time::time();
    Step(30);
    // Exact equality is right here: at a time scale of 0 the steps still run, but game time must
    // not move at all.
    EXPECT_EQ(Time::time(), t);
    ApplicationManager::SetPause(false);
    EXPECT_FALSE(AudioSystem::Get().paused());
    Step(30);
    EXPECT_GT(Time::time(), t);
    // The audio system is shared through Get(), so its state is cleared before another test uses
    // it.
    AudioSystem::Get().ResetForTests();
}

// The way into a loading bay stores the pending visit first and then passes the transition
// screen with the advert's extra second, as every trade from the map does.
TEST_F(ApplicationFlowTest, LoadLocationStoresTheVisitAndTakesTheAdvertsLongerTransition) {
    store().SetString("gm_general_position", "forest");
    SceneManager::LoadScene(kStartupSceneName);
    SecondsUntil("Map");
    ApplicationManager::LoadLocation(LocationAction::Export, ResourceType::Planks);
    // Both values are read before any further step, which shows they are stored by the call itself
    // and are ready when the new scene starts.
    EXPECT_EQ(store().GetString(PointData::kActionKey), "export");
    EXPECT_EQ(store().GetString(PointData::kResourceKey), "planks");
    EXPECT_TRUE(Logged("Loading the \"Location\" scene"));
    EXPECT_NEAR(SecondsUntil("Location"), 2.0, 0.1);
}

// Every transition picks its background anew, so they vary from one switch to the next.
TEST_F(ApplicationFlowTest, TheTransitionScreenVariesItsBackground) {
    SceneManager::LoadScene(kStartupSceneName);
    SecondsUntil("Garage");
    std::set<std::string> shown;
    for (int i = 0; i < 24; ++i) {
        // Starting from the garage, even rounds go to the map and odd ones back, so the target is
        // never the scene that is already active.
        ApplicationManager::LoadScene(i % 2 ? "Garage" : "Map", false);
        Step(2);
        GameObject* background = GameObject::Find("backgroundImage");
        ASSERT_NE(background, nullptr);
        shown.insert(background->GetComponent<Image>()->sprite());
        SecondsUntil(i % 2 ? "Garage" : "Map");
    }
    // The choice could repeat itself by chance, hence the many rounds: with an even pick between
    // two images, 24 equal ones in a row would come up about once in 8 million runs.
    EXPECT_GT(shown.size(), 1u);
}

// The internet check answers once, true for an address that answers and false for one that
// does not, each with its log line.
TEST_F(ApplicationFlowTest, TheInternetCheckAnswersOnceWithItsLine) {
    // The address is static and outlives the test, so it is put back at the end.
    const std::string saved = ApplicationManager::probeUrl;
    for (bool reachable : {true, false}) {
        SCOPED_TRACE(reachable ? "reachable" : "unreachable");
        LoopbackServer server("HTTP/1.1 200 OK\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
        ApplicationManager::probeUrl =
            reachable ? server.url() : "http://127.0.0.1:" + std::to_string(ClosedPort()) + "/";
        std::vector<bool> answers;
        GameObject* holder = GameObject::Create("Checker");
        // The check is a coroutine that advances with the steps and runs on this component, so the
        // holder is destroyed only after the answer has been read.
        holder->AddComponent<ApplicationManager>()->StartRoutine(
            ApplicationManager::CheckInternetConnection([&](bool ok) { answers.push_back(ok); }));
        // The network needs real time while the steps are simulated. The pause of a millisecond
        // gives the answer at least five real seconds before the loop gives up.
        for (int i = 0; i < 5000 && answers.empty(); ++i) {
            Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // The loop stops at the first answer; these further steps give a second one the chance to
        // appear and fail the comparison.
        Step(10);
        EXPECT_EQ(answers, std::vector<bool>{reachable});
        // The log is not cleared between the rounds, so this line has come once after the first
        // and twice after the second. The result lines differ, so each is found once.
        EXPECT_EQ(CountLogged("Checking Internet availability..."), reachable ? 1u : 2u);
        EXPECT_EQ(CountLogged(reachable ? "Internet connection is available!" : "Internet connection is not availabe!"),
                  1u);
        GameObject::Destroy(holder);
        Step();
    }
    ApplicationManager::probeUrl = saved;
}

}  // namespace
