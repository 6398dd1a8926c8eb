#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/runtime/Component.h"
#include "platform/runtime/Lifecycle.h"
#include "platform/runtime/Ref.h"
#include "platform/runtime/Transform.h"

class Scene;

// A node of a scene: name, tag, own active flag, parent and children, a Transform and
// components. It is active in the hierarchy when it, all its ancestors and its scene are active.
// Ownership: a scene owns its root objects, an object owns its children and its components.
class GameObject {
public:
    // Makes an object under `parent`, or at the root of the scene being built (or else of the
    // active scene).
    static GameObject* Create(std::string name, GameObject* parent = nullptr);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void SetActive(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    GameObject* parent() const { return parent_; }
    const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
    void SetParent(GameObject* newParent, bool worldPositionStays = true);
    // A direct child by name, or a descendant by a path "a/b/c".
    GameObject* FindChild(std::string_view nameOrPath) const;
    // Every descendant (depth first, including inactive ones) with this name, or null.
    GameObject* FindDescendant(std::string_view name) const;
    Scene* scene() const;
    // "Root/Child/Leaf" from the scene root to this object.
    std::string path() const;

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = owned.get();
        Attach(std::move(owned));
        return raw;
    }

    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) out.push_back(t);
        return out;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        return FindInChildren<T>(includeInactive);
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* o = this; o; o = o->parent_)
            if (T* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Destruction takes effect at the end of the frame; the object stays usable until then.
    static void Destroy(GameObject* object);
    static void Destroy(Component* component);
    // Moves a root object into the persistent scene, which no scene load unloads.
    static void DontDestroyOnLoad(GameObject* object);
    // The first active object with this name in the loaded scenes, or null.
    static GameObject* Find(std::string_view name);

    bool destroyPending() const { return destroyPending_; }
    const LifeToken& lifeToken() const { return token_; }

private:
    friend class Scene;
    friend class SceneManager;
    friend class Lifecycle;
    GameObject(std::string name, Scene* scene);
    void Attach(std::unique_ptr<Component> component);
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy()) return;
        CollectBelow<T>(out, includeInactive);
    }
    // The walks below an object already known to be active (or where inactive ones count): a
    // child is active in the hierarchy exactly when it is active itself, so each node is asked
    // once, not walked up to its root again (the draw list does this for every element, every
    // frame).
    template <class T>
    void CollectBelow(std::vector<T*>& out, bool includeInactive) const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) out.push_back(t);
        for (auto& child : children_)
            if (includeInactive || child->activeSelf_) child->CollectBelow<T>(out, includeInactive);
    }
    template <class T>
    T* FindInChildren(bool includeInactive) const {
        if (T* t = GetComponent<T>()) return t;
        for (auto& child : children_)
            if (includeInactive || child->activeSelf_)
                if (T* t = child->FindInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    std::unique_ptr<GameObject> DetachFromOwner();

    std::string name_;
    std::string tag_ = "Untagged";
    bool activeSelf_ = true;
    bool destroyPending_ = false;
    Scene* scene_ = nullptr;  // set on root objects; children ask their root
    GameObject* parent_ = nullptr;
    Transform transform_;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    LifeToken token_;
};

template <class T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}
