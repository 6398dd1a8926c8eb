/*
 * Checks when components receive their lifecycle calls as objects are created, activated,
 * reparented, paused and destroyed. A probe component writes its calls to a shared log, and the
 * tests compare that log with the exact order expected. Some calls come at once from AddComponent,
 * SetActive or SetParent, while others wait for a frame, so where a test steps is part of what it
 * checks. The last tests cover world pose and lookup by name instead of the log.
 */
#include <string>
#include <vector>

#include "platform/runtime/GameObject.h"
#include "platform/runtime/Lifecycle.h"
#include "platform/runtime/SceneManager.h"
#include "platform/runtime/Time.h"
#include "support/TestRuntime.h"

namespace {

// Shared by all probes, so SetUp clears it, and tests clear it again to look at later calls alone.
std::vector<std::string> calls;

class Probe : public Component {
public:
    // Read at the moment of each call, so changing it after Awake affects later entries and not
    // those already logged.
    std::string tag = "p";
    int updates = 0;
    int fixedUpdates = 0;

protected:
    void Awake() override { calls.push_back(tag + ".Awake"); }
    void OnEnable() override { calls.push_back(tag + ".OnEnable"); }
    void Start() override { calls.push_back(tag + ".Start"); }
    // Counts all updates but logs the first alone, so the expected log does not depend on how many
    // frames a test runs.
    void Update() override {
        ++updates;
        if (updates == 1) calls.push_back(tag + ".Update");
    }
    void LateUpdate() override {
        // Holds in the frame of the first Update, so this too is logged once.
        if (updates == 1) calls.push_back(tag + ".LateUpdate");
    }
    void FixedUpdate() override { ++fixedUpdates; }
    void OnDisable() override { calls.push_back(tag + ".OnDisable"); }
    void OnDestroy() override { calls.push_back(tag + ".OnDestroy"); }
};

class LifecycleTest : public RuntimeTest {
protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        calls.clear();
        SceneManager::Register("Empty", [](Scene&) {});
        SceneManager::LoadScene("Empty");
        // Runs a frame after the load is requested, before a test creates its objects.
        Step();
    }
};

TEST_F(LifecycleTest, OrderFromCreationToDestruction) {
    GameObject* o = GameObject::Create("o");
    o->AddComponent<Probe>();
    Step();
    GameObject::Destroy(o);
    // Awake, OnEnable, Start, Update and LateUpdate are logged by now. Destroy adds nothing until
    // the next step ends the frame.
    EXPECT_EQ(calls.size(), 5u);
    Step();
    EXPECT_EQ(calls, (std::vector<std::string>{"p.Awake", "p.OnEnable", "p.Start", "p.Update", "p.LateUpdate",
                                               "p.OnDisable", "p.OnDestroy"}));
}

TEST_F(LifecycleTest, DestroyTakesEffectAtTheEndOfTheFrame) {
    GameObject* o = GameObject::Create("o");
    // The reference turns false once the object is gone, where a plain pointer would be left
    // dangling.
    Ref<GameObject> ref(o);
    GameObject::Destroy(o);
    EXPECT_TRUE(ref);  // still usable in the same frame
    Step();
    EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, InactiveObjectWakesOnFirstActivation) {
    GameObject* parent = GameObject::Create("parent");
    parent->SetActive(false);
    GameObject* child = GameObject::Create("child", parent);
    // The child is active itself but sits under an inactive parent, so adding the component must
    // not wake it.
    auto* p = child->AddComponent<Probe>();
    Step();
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(p->updates, 0);
    parent->SetActive(true);
    // Activation calls these at once, without a step. Start is absent because no frame has run
    // since.
    EXPECT_EQ(calls, (std::vector<std::string>{"p.Awake", "p.OnEnable"}));
    parent->SetActive(false);
    parent->SetActive(true);
    // Awake happens once in a component's life, so the second activation brings OnEnable alone.
    EXPECT_EQ(calls, (std::vector<std::string>{"p.Awake", "p.OnEnable", "p.OnDisable", "p.OnEnable"}));
}

TEST_F(LifecycleTest, DisabledComponentAwakesButIsNotEnabledOrUpdated) {
    GameObject* o = GameObject::Create("o");
    Probe* p = nullptr;
    {
        // Holds Awake and OnEnable back until the block ends. Without it AddComponent would enable
        // the probe before SetEnabled(false) could be reached.
        Lifecycle::Scope deferred;
        p = o->AddComponent<Probe>();
        p->SetEnabled(false);
    }
    Step(3);
    EXPECT_EQ(calls, std::vector<std::string>{"p.Awake"});
    EXPECT_EQ(p->updates, 0);
    p->SetEnabled(true);
    // Start was held back as long as the component was disabled, and now runs before its first
    // Update.
    Step();
    EXPECT_EQ(calls,
              (std::vector<std::string>{"p.Awake", "p.OnEnable", "p.Start", "p.Update", "p.LateUpdate"}));
}

TEST_F(LifecycleTest, DeferredScopeLetsBuildersSetFieldsBeforeAwake) {
    GameObject* o = GameObject::Create("o");
    {
        Lifecycle::Scope deferred;
        auto* p = o->AddComponent<Probe>();
        EXPECT_TRUE(calls.empty());
        p->tag = "authored";
    }
    // Leaving the block made the calls, and they carry the tag set inside it.
    EXPECT_EQ(calls, (std::vector<std::string>{"authored.Awake", "authored.OnEnable"}));
}

TEST_F(LifecycleTest, FixedUpdateFollowsGameTimeAndStopsWhenPaused) {
    auto* p = GameObject::Create("o")->AddComponent<Probe>();
    StepSeconds(1.0);
    // Fifty calls in a second is one for each 0.02 seconds of game time. One either way is allowed
    // for where the last step falls.
    EXPECT_NEAR(p->fixedUpdates, 50, 1);
    // With a scale of zero game time stands still, so no fixed step comes due.
    Time::SetTimeScale(0.0f);
    const int before = p->fixedUpdates;
    const int updatesBefore = p->updates;
    Step(30);
    EXPECT_EQ(p->fixedUpdates, before);
    EXPECT_EQ(p->updates, updatesBefore + 30);  // frames go on while paused
}

TEST_F(LifecycleTest, DestroyingAParentTearsDownChildrenToo) {
    GameObject* parent = GameObject::Create("parent");
    GameObject* child = GameObject::Create("child", parent);
    child->AddComponent<Probe>()->tag = "c";
    Step();
    // The probe woke under its default tag, before it was renamed, so those entries are dropped
    // along with the first frame's.
    calls.clear();
    GameObject::Destroy(parent);
    Step();
    EXPECT_EQ(calls, (std::vector<std::string>{"c.OnDisable", "c.OnDestroy"}));
}

TEST_F(LifecycleTest, SetParentUnderInactiveParentDisables) {
    GameObject* a = GameObject::Create("a");
    GameObject* hidden = GameObject::Create("hidden");
    hidden->SetActive(false);
    a->AddComponent<Probe>();
    calls.clear();
    a->SetParent(hidden);
    // The call comes from SetParent itself, with no step, even though Start has not run yet.
    EXPECT_EQ(calls, std::vector<std::string>{"p.OnDisable"});
    EXPECT_FALSE(a->activeInHierarchy());
}

TEST_F(LifecycleTest, WorldPoseSurvivesReparenting) {
    GameObject* parent = GameObject::Create("parent");
    parent->transform().SetPosition({10, 0, 0});
    parent->transform().SetEulerAngles({0, 90, 0});
    GameObject* o = GameObject::Create("o");
    o->transform().SetPosition({1, 2, 3});
    // The parent is both moved and turned, so keeping the local values instead would put the
    // object several units away from x = 1.
    o->SetParent(parent);
    const Vector3 p = o->transform().position();
    EXPECT_NEAR(p.x, 1, 1e-4);
    EXPECT_NEAR(p.y, 2, 1e-4);
    EXPECT_NEAR(p.z, 3, 1e-4);
    const Vector3 e = parent->transform().eulerAngles();
    EXPECT_NEAR(e.y, 90, 1e-3);
}

TEST_F(LifecycleTest, FindSeesActiveObjectsOnlyAndPathsPickChildren) {
    GameObject* popup = GameObject::Create("MapTeleportPopup");
    GameObject* drive = GameObject::Create("Drive", popup);
    GameObject* other = GameObject::Create("Other");
    // Shares its name with the child of the popup but is inactive, so the search must pass over
    // it.
    GameObject::Create("Drive", other)->SetActive(false);
    EXPECT_EQ(GameObject::Find("Drive"), drive);
    EXPECT_EQ(popup->FindChild("Drive"), drive);
    EXPECT_EQ(GameObject::Find("Missing"), nullptr);
    popup->SetActive(false);
    // The object's own active flag was not touched. Hiding its parent is enough to keep it from
    // being found.
    EXPECT_EQ(GameObject::Find("Drive"), nullptr);
}

}  // namespace
