/*
 * Checks when a requested scene load takes effect, what it destroys and wakes, and in which order.
 * SetUp registers two scenes, A and B, each building one root object whose Marker appends its
 * Awake and OnDestroy to a shared event list. The tests request a load, step frames and compare
 * that list, the active scene or what Find returns. The last test checks an object copied from a
 * registered template.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "platform/runtime/GameObject.h"
#include "platform/runtime/Lifecycle.h"
#include "platform/runtime/Resources.h"
#include "platform/runtime/SceneManager.h"
#include "support/TestRuntime.h"

namespace {

std::vector<std::string> events;

class Marker : public Component {
public:
    std::string label;

protected:
    void Awake() override { events.push_back(label + ".Awake"); }
    void OnDestroy() override { events.push_back(label + ".OnDestroy"); }
};

void Builder(Scene& scene, const std::string& label) {
    GameObject* o = scene.CreateObject(label + "Root");
    // The label is set after AddComponent returns, yet the tests expect "A.Awake", so waking has
    // to wait until the builder is done.
    o->AddComponent<Marker>()->label = label;
}

class SceneManagerTest : public RuntimeTest {
protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        // The list is shared by all tests in the file, so entries from the one before must go.
        events.clear();
        SceneManager::Register("A", [](Scene& s) { Builder(s, "A"); });
        SceneManager::Register("B", [](Scene& s) { Builder(s, "B"); });
    }
};

TEST_F(SceneManagerTest, LoadReplacesOpenScenesAtTheEndOfTheFrameAndKeepsPersistentObjects) {
    std::vector<std::string> loaded;
    SceneManager::AddSceneLoadedListener([&](Scene& s) { loaded.push_back(s.name()); });
    SceneManager::LoadScene("A");
    EXPECT_EQ(SceneManager::activeScene(), nullptr);
    Step();
    ASSERT_NE(SceneManager::activeScene(), nullptr);
    EXPECT_EQ(SceneManager::activeScene()->name(), "A");
    GameObject* keeper = GameObject::Create("keeper");
    // Created while A is active, the object would go with A if it were not marked.
    GameObject::DontDestroyOnLoad(keeper);
    SceneManager::LoadScene("B");
    Step();
    EXPECT_EQ(events, (std::vector<std::string>{"A.Awake", "A.OnDestroy", "B.Awake"}));
    EXPECT_EQ(loaded, (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(GameObject::Find("keeper"), keeper);
    EXPECT_EQ(GameObject::Find("ARoot"), nullptr);
}

TEST_F(SceneManagerTest, HeldAsyncLoadStopsAtNinetyPercentUntilAllowed) {
    SceneManager::LoadScene("A");
    Step();
    auto op = SceneManager::LoadSceneAsync("B");
    op->SetAllowSceneActivation(false);
    Step(10);
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(SceneManager::activeScene()->name(), "A");
    EXPECT_EQ(GameObject::Find("BRoot"), nullptr);  // built, not awake, not findable
    // A is not destroyed while B is held; its OnDestroy comes only with the activation.
    EXPECT_EQ(events, std::vector<std::string>{"A.Awake"});
    op->SetAllowSceneActivation(true);
    Step();
    EXPECT_TRUE(op->isDone());
    EXPECT_FLOAT_EQ(op->progress(), 1.0f);
    EXPECT_EQ(SceneManager::activeScene()->name(), "B");
    EXPECT_EQ(events, (std::vector<std::string>{"A.Awake", "A.OnDestroy", "B.Awake"}));
}

// A scene built and held by an asynchronous load that a plain load then supersedes (a
// transition's target replaced before its countdown ran out) goes with its components: none of
// them wakes, and the runtime keeps no component of it in its lists.
TEST_F(SceneManagerTest, AHeldSceneThatAnotherLoadSupersedesLeavesNoComponentBehind) {
    SceneManager::LoadScene("A");
    Step();
    const size_t withA = Lifecycle::Get().componentCount();
    auto op = SceneManager::LoadSceneAsync("B");
    op->SetAllowSceneActivation(false);
    Step(3);
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_GT(Lifecycle::Get().componentCount(), withA);  // B's marker waits, held
    SceneManager::LoadScene("A");
    Step(3);
    // Old A is replaced by a new A with one Marker as well, so the count matches only if B's held
    // Marker is gone.
    EXPECT_EQ(Lifecycle::Get().componentCount(), withA);
    EXPECT_FALSE(op->isDone());
    // Allowing activation after the load was superseded must not bring B back.
    op->SetAllowSceneActivation(true);
    Step(3);
    EXPECT_EQ(SceneManager::activeScene()->name(), "A");
    EXPECT_EQ(std::count(events.begin(), events.end(), "B.Awake"), 0);
}

TEST_F(SceneManagerTest, UnknownSceneIsAnErrorNotACrash) {
    SceneManager::LoadScene("Nowhere");
    auto op = SceneManager::LoadSceneAsync("Nowhere");
    Step();
    // The operation is still returned and counts as done, so code that waits on it does not hang.
    EXPECT_TRUE(op->isDone());
    EXPECT_TRUE(Logged("no scene named \"Nowhere\""));
}

TEST_F(SceneManagerTest, InstantiateNamesCopiesAndWakesThemComplete) {
    SceneManager::LoadScene("A");
    Step();
    Resources::RegisterTemplate("App/Prefabs/Vehicles/mimas", [](GameObject& root) {
        root.SetTag("Vehicle");
        root.AddComponent<Marker>()->label = "mimas";
    });
    GameObject* copy = Resources::Instantiate("App/Prefabs/Vehicles/mimas", {1, 2, 3});
    ASSERT_NE(copy, nullptr);
    // The name is the last part of the path plus "(Clone)".
    EXPECT_EQ(copy->name(), "mimas(Clone)");
    EXPECT_EQ(copy->tag(), "Vehicle");
    EXPECT_FLOAT_EQ(copy->transform().position().y, 2.0f);
    EXPECT_EQ(events.back(), "mimas.Awake");
    EXPECT_EQ(Resources::Instantiate("App/Prefabs/Vehicles/none"), nullptr);
}

}  // namespace
