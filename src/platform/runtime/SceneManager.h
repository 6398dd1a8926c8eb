#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/GameObject.h"
#include "platform/runtime/Scene.h"

// Progress of an asynchronous scene load. The scene is built at the end of the frame after the
// request (progress 0.9) and activates at the end of a later frame once activation is allowed.
class AsyncOperation {
public:
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    bool allowSceneActivation() const { return allow_; }
    void SetAllowSceneActivation(bool allow) { allow_ = allow; }

private:
    friend class SceneManager;
    std::string sceneName_;
    std::unique_ptr<Scene> held_;
    int builtFrame_ = -1;
    float progress_ = 0.0f;
    bool allow_ = true;
    bool done_ = false;
};

// Scenes by name. Loads replace every open scene except the persistent one and take effect at
// the end of the frame, after deferred destruction. Main thread only.
class SceneManager {
public:
    using Builder = std::function<void(Scene&)>;

    static void Register(const std::string& name, Builder builder);
    static bool IsRegistered(std::string_view name);

    static void LoadScene(const std::string& name);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);

    // The most recently loaded scene (not the persistent one), or null before any load.
    static Scene* activeScene();
    static Scene* persistentScene();
    static std::vector<Scene*> loadedScenes();

    // Called after each load with the scene that just activated.
    static int AddSceneLoadedListener(std::function<void(Scene&)> listener);
    static void RemoveSceneLoadedListener(int id);

    static GameObject* Find(std::string_view name);
    template <class T>
    static std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
        std::vector<T*> out;
        for (Scene* s : loadedScenes())
            for (auto& root : s->rootObjects()) {
                auto found = root->GetComponentsInChildren<T>(includeInactive);
                out.insert(out.end(), found.begin(), found.end());
            }
        return out;
    }
    template <class T>
    static T* FindObjectOfType(bool includeInactive = false) {
        auto all = FindObjectsOfType<T>(includeInactive);
        return all.empty() ? nullptr : all.front();
    }

    // Runtime internals.
    static Scene* TargetSceneForNewObjects();
    static void MoveToPersistent(GameObject* object);
    static void ProcessPendingLoads();
    static bool hasPendingLoad();
    static void UnloadAll();      // shutdown: every scene, the persistent one too
    static void ResetForTests();  // unloads everything and forgets the registered scenes

private:
    static Scene& Persistent();
    static std::unique_ptr<Scene> Build(const std::string& name);
    static void Activate(std::unique_ptr<Scene> scene, std::vector<Ref<Component>> held);
    static void UnloadOpenScenes();
    // Drops every asynchronous load; a scene one of them built and held is destroyed through the
    // life cycle, so none of its components stays in the runtime's lists.
    static void DiscardAsyncLoads();
};
