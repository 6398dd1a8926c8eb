/*
 * Looks up interface objects by name or partial path in the loaded scenes. The path is split into
 * parts, each scene's tree is walked from its active roots, and an object matches when its own
 * name is the last part and its ancestors supply the rest. When several match, UiInput's hit test
 * at their centres decides between them.
 */
#include "platform/ui/UiFind.h"

#include <string>

#include "platform/runtime/GameObject.h"
#include "platform/runtime/Scene.h"
#include "platform/runtime/SceneManager.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiControl.h"
#include "platform/ui/UiInput.h"

namespace {

std::vector<std::string_view> Split(std::string_view path) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (start <= path.size()) {
        const size_t slash = path.find('/', start);
        const size_t end = slash == std::string_view::npos ? path.size() : slash;
        // Skips empty parts, so "A//B/" gives A and B. The parts are views into the path, whose
        // characters must outlive them.
        if (end > start) parts.push_back(path.substr(start, end - start));
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return parts;
}

bool Matches(const GameObject* o, const std::vector<std::string_view>& parts) {
    if (parts.empty() || o->name() != parts.back()) return false;
    size_t next = parts.size() - 1;  // parts[0..next) still to be found among the ancestors
    // Taking the nearest ancestor for each part is enough: for "A/B/C" the climb finds B first,
    // then looks for A only above it.
    for (const GameObject* a = o->parent(); a && next > 0; a = a->parent())
        if (a->name() == parts[next - 1]) --next;
    return next == 0;
}

void Collect(GameObject* o, const std::vector<std::string_view>& parts, std::vector<GameObject*>& out) {
    // An inactive object hides its whole subtree, so the walk stops here.
    if (!o->activeSelf()) return;
    if (Matches(o, parts)) out.push_back(o);
    for (auto& c : o->children()) Collect(c.get(), parts, out);
}

}  // namespace

std::vector<GameObject*> UiFind::AllActive(std::string_view nameOrPath) {
    const auto parts = Split(nameOrPath);
    std::vector<GameObject*> out;
    if (parts.empty()) return out;
    for (Scene* s : SceneManager::loadedScenes())
        for (auto& root : s->rootObjects())
            if (root->activeInHierarchy()) Collect(root.get(), parts, out);
    return out;
}

GameObject* UiFind::Control(std::string_view nameOrPath, size_t* matches) {
    const auto all = AllActive(nameOrPath);
    if (matches) *matches = all.size();
    if (all.empty()) return nullptr;
    if (all.size() == 1) return all.front();
    for (GameObject* o : all) {
        auto* control = o->GetComponent<UiControl>();
        auto* rt = o->GetComponent<RectTransform>();
        if (!control || !rt) continue;
        if (UiInput::Resolve(rt->screenRect().center()).press == control) return o;
    }
    return all.front();
}
