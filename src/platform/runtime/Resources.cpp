/*
 * Keeps template builders and type-erased assets in one process-wide store keyed by path, and
 * builds objects from the templates. Registering a path again replaces its entry.
 */
#include "platform/runtime/Resources.h"

#include <map>

#include "platform/log/EngineLog.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Lifecycle.h"

namespace {
// The transparent std::less<> lets find take a string_view without building a string.
struct Store {
    std::map<std::string, Resources::TemplateBuilder, std::less<>> templates;
    std::map<std::string, std::any, std::less<>> assets;
};
Store& R() {
    static Store s;
    return s;
}
}  // namespace

void Resources::RegisterTemplate(const std::string& path, TemplateBuilder builder) {
    R().templates[path] = std::move(builder);
}

bool Resources::HasTemplate(std::string_view path) {
    return R().templates.find(path) != R().templates.end();
}

GameObject* Resources::Instantiate(const std::string& path, const Vector3& position,
                                   const Quaternion& rotation, GameObject* parent) {
    auto it = R().templates.find(path);
    if (it == R().templates.end()) {
        EngineLog::Write(LogSeverity::Error, "[Resources/Instantiate]: no template at \"" + path + "\"");
        return nullptr;
    }
    const size_t slash = path.find_last_of('/');
    const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    // Opened before the object exists and closed on return, after the pose is set, so Awake
    // already sees the final position. Inside another deferral, waking waits for the outermost
    // one.
    Lifecycle::Scope deferred;
    GameObject* root = GameObject::Create(base + "(Clone)", parent);
    it->second(*root);
    // Comes after the builder, so it overrides a root pose set there.
    root->transform().SetPositionAndRotation(position, rotation);
    return root;
}

void Resources::RegisterAny(const std::string& path, std::any asset) {
    R().assets[path] = std::move(asset);
}

// The pointer refers into the map and holds until Clear.
const std::any* Resources::FindAny(std::string_view path) {
    auto it = R().assets.find(path);
    return it == R().assets.end() ? nullptr : &it->second;
}

void Resources::Clear() {
    R().templates.clear();
    R().assets.clear();
}
