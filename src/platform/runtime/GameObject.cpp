/*
 * Keeps the tree of scene objects: a parent owns its children, a scene owns its roots, and only a
 * root stores its scene pointer. Scene and active state are therefore found by walking up the
 * parents. Changes that flip an object's effective active state are passed to Lifecycle, as are
 * attached components and destroy requests.
 */
#include "platform/runtime/GameObject.h"

#include <algorithm>

#include "platform/runtime/Lifecycle.h"
#include "platform/runtime/Scene.h"
#include "platform/runtime/SceneManager.h"

GameObject::GameObject(std::string name, Scene* scene)
    : name_(std::move(name)), scene_(scene), transform_(*this) {}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, GameObject* parent) {
    if (parent) {
        // A child gets no scene of its own; scene() reaches it through the root.
        auto owned = std::unique_ptr<GameObject>(new GameObject(std::move(name), nullptr));
        GameObject* raw = owned.get();
        raw->parent_ = parent;
        parent->children_.push_back(std::move(owned));
        return raw;
    }
    return SceneManager::TargetSceneForNewObjects()->CreateObject(std::move(name));
}

Scene* GameObject::scene() const {
    const GameObject* o = this;
    while (o->parent_) o = o->parent_;
    return o->scene_;
}

bool GameObject::activeInHierarchy() const {
    for (const GameObject* o = this; o; o = o->parent_) {
        if (!o->activeSelf_) return false;
        // The root decides last: every object on the way up must be active itself, and the root's
        // scene must be loaded.
        if (!o->parent_) return o->scene_ && o->scene_->isLoaded();
    }
    return false;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    // Lifecycle hears only of a real change: switching an object under an inactive parent flips
    // the flag and nothing else.
    const bool was = activeInHierarchy();
    activeSelf_ = active;
    const bool now = activeInHierarchy();
    if (was == now) return;
    if (now)
        Lifecycle::Get().OnSubtreeActivated(this);
    else
        Lifecycle::Get().OnSubtreeDeactivated(this);
}

std::unique_ptr<GameObject> GameObject::DetachFromOwner() {
    auto& list = parent_ ? parent_->children_ : scene_->roots_;
    auto it = std::find_if(list.begin(), list.end(), [this](auto& p) { return p.get() == this; });
    if (it == list.end()) return nullptr;
    // Ownership is moved out before the slot is erased, since erasing a full slot would delete
    // this object. The caller must keep the result.
    auto owned = std::move(*it);
    list.erase(it);
    return owned;
}

void GameObject::SetParent(GameObject* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    for (GameObject* p = newParent; p; p = p->parent_)
        if (p == this) return;  // never parent an object under its own descendant
    // Active state, world pose and scene are all read before detaching, because each depends on
    // the old chain of parents.
    const bool was = activeInHierarchy();
    const Vector3 pos = transform_.position();
    const Quaternion rot = transform_.rotation();
    Scene* home = scene();
    auto owned = DetachFromOwner();
    if (!owned) return;
    if (newParent) {
        parent_ = newParent;
        scene_ = nullptr;
        newParent->children_.push_back(std::move(owned));
    } else {
        parent_ = nullptr;
        // An object without a new parent becomes a root of the scene it was already in.
        scene_ = home;
        home->roots_.push_back(std::move(owned));
    }
    Transform::Moved();  // the chain of parents changed under every cached world matrix below
    if (worldPositionStays) transform_.SetPositionAndRotation(pos, rot);
    const bool now = activeInHierarchy();
    if (was != now) {
        if (now)
            Lifecycle::Get().OnSubtreeActivated(this);
        else
            Lifecycle::Get().OnSubtreeDeactivated(this);
    }
}

// Walks one name per slash: "a/b" finds child a, then its child b. The first match at each level
// is final, so a second sibling named a is not tried. An empty path gives null.
GameObject* GameObject::FindChild(std::string_view path) const {
    const GameObject* cur = this;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const GameObject* next = nullptr;
        for (auto& c : cur->children_)
            if (c->name_ == part) {
                next = c.get();
                break;
            }
        if (!next) return nullptr;
        cur = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return cur == this ? nullptr : const_cast<GameObject*>(cur);
}

// Depth first: a match deep under the first child wins over a direct child later in the list.
GameObject* GameObject::FindDescendant(std::string_view name) const {
    for (auto& c : children_) {
        if (c->name_ == name) return c.get();
        if (GameObject* d = c->FindDescendant(name)) return d;
    }
    return nullptr;
}

std::string GameObject::path() const {
    return parent_ ? parent_->path() + "/" + name_ : name_;
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    // The owner is set and the component stored before Lifecycle is told, so it sees a component
    // that already has its object.
    raw->gameObject_ = this;
    components_.push_back(std::move(component));
    Lifecycle::Get().OnAttached(raw);
}

void GameObject::Destroy(GameObject* object) {
    Lifecycle::Get().MarkForDestroy(object);
}
void GameObject::Destroy(Component* component) {
    Lifecycle::Get().MarkForDestroy(component);
}
void GameObject::DontDestroyOnLoad(GameObject* object) {
    SceneManager::MoveToPersistent(object);
}
GameObject* GameObject::Find(std::string_view name) {
    return SceneManager::Find(name);
}
