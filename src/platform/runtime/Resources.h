#pragma once
#include <any>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/runtime/Math.h"

class GameObject;

// Object templates and shared assets by resource path ("App/Prefabs/Vehicles/mimas").
// A template is a builder that fills a fresh root object; Instantiate runs it with the life
// cycle deferred, so the copy wakes up complete. Main thread only.
class Resources {
public:
    using TemplateBuilder = std::function<void(GameObject& root)>;

    static void RegisterTemplate(const std::string& path, TemplateBuilder builder);
    static bool HasTemplate(std::string_view path);
    // A copy named "<last path segment>(Clone)", or null (with an error logged) for an unknown path.
    static GameObject* Instantiate(const std::string& path, const Vector3& position = Vector3(0.0f),
                                   const Quaternion& rotation = math::Identity(),
                                   GameObject* parent = nullptr);

    template <class T>
    static void RegisterAsset(const std::string& path, std::shared_ptr<T> asset) {
        RegisterAny(path, std::any(std::move(asset)));
    }
    // The asset at `path` if it is of type T, else null.
    template <class T>
    static std::shared_ptr<T> Load(std::string_view path) {
        const std::any* a = FindAny(path);
        if (!a) return nullptr;
        if (auto p = std::any_cast<std::shared_ptr<T>>(a)) return *p;
        return nullptr;
    }

    static void Clear();

private:
    static void RegisterAny(const std::string& path, std::any asset);
    static const std::any* FindAny(std::string_view path);
};
