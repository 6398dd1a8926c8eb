/*
 * Builds scenes from registered builder functions, swaps them in at the end of a frame and
 * searches their objects. A load request only leaves a name or an operation in the shared state;
 * ProcessPendingLoads later passes it through Build, which holds back the components' activation,
 * and Activate, which unloads the old scenes before it releases that activation. The persistent
 * scene is made on first use and kept apart from the open ones, so a load doesn't touch it.
 */
#include "platform/runtime/SceneManager.h"

#include <map>

#include "platform/log/EngineLog.h"
#include "platform/runtime/Lifecycle.h"
#include "platform/runtime/Time.h"

namespace {
struct State {
    std::map<std::string, SceneManager::Builder, std::less<>> builders;
    std::unique_ptr<Scene> persistent;
    std::vector<std::unique_ptr<Scene>> open;
    std::vector<Scene*> building;  // stack of scenes whose builder runs now
    std::string pendingSync;
    std::vector<std::shared_ptr<AsyncOperation>> async;
    std::vector<std::pair<int, std::function<void(Scene&)>>> listeners;
    int nextListener = 1;
};
State& S() {
    static State s;
    return s;
}
}  // namespace

Scene& SceneManager::Persistent() {
    auto& s = S();
    if (!s.persistent) {
        s.persistent = std::make_unique<Scene>("DontDestroyOnLoad");
        s.persistent->loaded_ = true;
    }
    return *s.persistent;
}

// Defined here, where GameObject is a complete type: destroying the unique_ptrs in roots_ needs
// it, and Scene.h only declares the class.
Scene::~Scene() = default;

GameObject* Scene::CreateObject(std::string name) {
    auto owned = std::unique_ptr<GameObject>(new GameObject(std::move(name), this));
    GameObject* raw = owned.get();
    roots_.push_back(std::move(owned));
    return raw;
}

void SceneManager::Register(const std::string& name, Builder builder) {
    S().builders[name] = std::move(builder);
}

bool SceneManager::IsRegistered(std::string_view name) {
    return S().builders.find(name) != S().builders.end();
}

void SceneManager::LoadScene(const std::string& name) {
    if (!IsRegistered(name)) {
        EngineLog::Write(LogSeverity::Error, "[SceneManager/LoadScene]: no scene named \"" + name + "\"");
        return;
    }
    // Only the name is kept, so the last request before the end of the frame wins and the current
    // scene lives on until then.
    S().pendingSync = name;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
    auto op = std::make_shared<AsyncOperation>();
    op->sceneName_ = name;
    if (!IsRegistered(name)) {
        EngineLog::Write(LogSeverity::Error,
                         "[SceneManager/LoadSceneAsync]: no scene named \"" + name + "\"");
        // Done at once, with progress still 0 and no scene, so a caller that polls isDone doesn't
        // wait forever on a wrong name.
        op->done_ = true;
        return op;
    }
    S().async.push_back(op);
    return op;
}

Scene* SceneManager::activeScene() {
    return S().open.empty() ? nullptr : S().open.back().get();
}
Scene* SceneManager::persistentScene() {
    return &Persistent();
}

std::vector<Scene*> SceneManager::loadedScenes() {
    std::vector<Scene*> out{&Persistent()};
    for (auto& s : S().open) out.push_back(s.get());
    return out;
}

int SceneManager::AddSceneLoadedListener(std::function<void(Scene&)> listener) {
    const int id = S().nextListener++;
    S().listeners.emplace_back(id, std::move(listener));
    return id;
}

void SceneManager::RemoveSceneLoadedListener(int id) {
    std::erase_if(S().listeners, [id](auto& p) { return p.first == id; });
}

static GameObject* FindActive(GameObject* o, std::string_view name) {
    // An object that is inactive or about to be destroyed hides its whole subtree from the search.
    if (!o->activeSelf() || o->destroyPending()) return nullptr;
    if (o->name() == name) return o;
    for (auto& c : o->children())
        if (GameObject* f = FindActive(c.get(), name)) return f;
    return nullptr;
}

GameObject* SceneManager::Find(std::string_view name) {
    // Latest scene first, so a scene's own object wins over a persistent one of the same name.
    auto scenes = loadedScenes();
    for (auto it = scenes.rbegin(); it != scenes.rend(); ++it)
        for (auto& root : (*it)->rootObjects())
            if (GameObject* f = FindActive(root.get(), name)) return f;
    return nullptr;
}

Scene* SceneManager::TargetSceneForNewObjects() {
    auto& s = S();
    // While a builder runs, new objects belong to its scene, not to the open one that is still on
    // screen.
    if (!s.building.empty()) return s.building.back();
    if (!s.open.empty()) return s.open.back().get();
    return &Persistent();
}

void SceneManager::MoveToPersistent(GameObject* object) {
    if (!object || object->parent()) return;  // only root objects can persist
    Scene* from = object->scene();
    if (from == &Persistent()) return;
    auto& roots = from->roots_;
    for (auto it = roots.begin(); it != roots.end(); ++it)
        if (it->get() == object) {
            // Ownership must leave the slot before the erase, which would otherwise delete the
            // object.
            auto owned = std::move(*it);
            roots.erase(it);
            owned->scene_ = &Persistent();
            Persistent().roots_.push_back(std::move(owned));
            return;
        }
}

// Runs the builder with activation deferred, so Awake and OnEnable wait in heldActivation_ until
// Activate flushes them. A builder that throws a standard exception is logged and still yields a
// scene with the objects made so far; the deferral and the building stack are closed on that path
// too.
std::unique_ptr<Scene> SceneManager::Build(const std::string& name) {
    auto scene = std::make_unique<Scene>(name);
    S().building.push_back(scene.get());
    Lifecycle::Get().BeginDeferral();
    try {
        S().builders.at(name)(*scene);
    } catch (const std::exception& e) {
        EngineLog::Write(LogSeverity::Error,
                         "[SceneManager/Build]: building \"" + name + "\" failed: " + e.what());
    }
    scene->heldActivation_ = Lifecycle::Get().EndDeferral();
    S().building.pop_back();
    return scene;
}

void SceneManager::UnloadOpenScenes() {
    // The list is emptied before any callback runs, so during OnDisable and OnDestroy activeScene
    // returns null and new objects go to the persistent scene, or to one being built.
    auto open = std::move(S().open);
    S().open.clear();
    for (auto& scene : open) {
        // Components see OnDisable/OnDestroy while the scene still counts as loaded.
        while (!scene->roots_.empty()) Lifecycle::Get().DestroyNow(scene->roots_.back().get());
        scene->loaded_ = false;
    }
}

void SceneManager::DiscardAsyncLoads() {
    auto ops = std::move(S().async);
    S().async.clear();
    for (auto& op : ops) {
        // Not built yet, so there is nothing to destroy.
        if (!op->held_) continue;
        std::unique_ptr<Scene> scene = std::move(op->held_);
        while (!scene->roots_.empty()) Lifecycle::Get().DestroyNow(scene->roots_.back().get());
    }
}

void SceneManager::Activate(std::unique_ptr<Scene> scene, std::vector<Ref<Component>> held) {
    UnloadOpenScenes();
    Scene* raw = scene.get();
    raw->loaded_ = true;
    S().open.push_back(std::move(scene));
    // Runs the held Awake and OnEnable calls only now, when the old scenes are gone and
    // activeScene already returns the new one. Listeners follow, so they meet an initialised
    // scene.
    Lifecycle::Get().Flush(held);
    // A copy, because a listener may add or remove listeners.
    auto listeners = S().listeners;
    for (auto& [id, fn] : listeners) fn(*raw);
}

bool SceneManager::hasPendingLoad() {
    return !S().pendingSync.empty() || !S().async.empty();
}

void SceneManager::ProcessPendingLoads() {
    auto& s = S();
    if (!s.pendingSync.empty()) {
        // Cleared before the build, so a LoadScene call made by the builder or by an Awake is kept
        // for the next frame instead of being lost.
        const std::string name = std::exchange(s.pendingSync, {});
        DiscardAsyncLoads();  // a replacing load supersedes any load still in progress
        auto scene = Build(name);
        auto held = std::move(scene->heldActivation_);
        Activate(std::move(scene), std::move(held));
        return;
    }
    // Goes by index and rereads the size, since a builder may request another load and make the
    // vector reallocate.
    for (size_t i = 0; i < s.async.size(); ++i) {
        // This copy of the pointer keeps the operation alive after the erase below, even if the
        // caller dropped its own.
        auto op = s.async[i];
        if (!op->held_) {
            op->held_ = Build(op->sceneName_);
            op->builtFrame_ = Time::frameCount();
            op->progress_ = 0.9f;
            continue;
        }
        // Building and activating never share a frame. A load requested during Update of frame 10
        // is built at the end of frame 10 and activates at the end of frame 11 at the earliest, or
        // later while activation is not allowed.
        if (op->allow_ && op->builtFrame_ < Time::frameCount()) {
            s.async.erase(s.async.begin() + static_cast<long>(i));
            auto held = std::move(op->held_->heldActivation_);
            op->progress_ = 1.0f;
            op->done_ = true;
            Activate(std::move(op->held_), std::move(held));
            return;  // the replaced scenes took any other pending load with them
        }
    }
}

void SceneManager::UnloadAll() {
    UnloadOpenScenes();
    DiscardAsyncLoads();
    S().pendingSync.clear();
    if (S().persistent) {
        while (!S().persistent->roots_.empty())
            Lifecycle::Get().DestroyNow(S().persistent->roots_.back().get());
    }
}

void SceneManager::ResetForTests() {
    UnloadAll();
    // Safe to drop only after UnloadAll has taken its objects through the life cycle; the next use
    // makes a fresh scene.
    S().persistent.reset();
    S().builders.clear();
    S().listeners.clear();
}
