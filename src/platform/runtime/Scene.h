#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/runtime/Ref.h"

class GameObject;
class Component;

// A loaded (or held, not yet activated) scene: a name and its root objects.
class Scene {
public:
    explicit Scene(std::string name) : name_(std::move(name)) {}
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    bool isLoaded() const { return loaded_; }
    const std::vector<std::unique_ptr<GameObject>>& rootObjects() const { return roots_; }
    // Makes a root object in this scene (what builders call).
    GameObject* CreateObject(std::string name);

private:
    friend class GameObject;
    friend class SceneManager;
    std::string name_;
    bool loaded_ = false;
    std::vector<std::unique_ptr<GameObject>> roots_;
    std::vector<Ref<Component>> heldActivation_;  // Awake/OnEnable waiting for activation
};
