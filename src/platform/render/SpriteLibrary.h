#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

// The pictures interface images and rich-text labels draw by name, as RGBA pixels (rows from the
// top), and the sprite sets that "<sprite=N>" indexes. It starts with generated icons ("coin",
// "skip", "storage", "arrow_left", "arrow_right", "arrow_up", "arrow_down", "circle", "white"),
// and the catalog's pictures ("resource_<resource>", "trailer_<body>_<format>", "trailer_none");
// content may add or replace pictures. An image whose
// sprite is not here draws its plain colour. Plain data (headless too); the GL interface renderer packs it
// into a texture when `version()` changes. Main thread only.
class SpriteLibrary {
public:
    struct Picture {
        int width = 0;
        int height = 0;
        std::vector<uint8_t> rgba;
    };

    static SpriteLibrary& Current();
    // Back to the generated icons and default sets; tests only.
    static void ResetForTests();

    void Register(const std::string& name, Picture picture);
    // Takes a picture out; images that name it then draw their plain colour.
    void Unregister(std::string_view name);
    const Picture* Find(std::string_view name) const;
    // "<sprite="set" index=N>" draws sprites[N] of `set`; the empty set name is a label's default
    // set, which starts as {"coin", "skip", "storage"}.
    void RegisterSet(const std::string& set, std::vector<std::string> sprites);
    // The sprite a set's index stands for, or empty if the set or index is unknown. A set name
    // that is no set but a sprite's own name stands for that sprite at index 0.
    std::string SpriteInSet(std::string_view set, int index) const;

    const std::map<std::string, Picture, std::less<>>& pictures() const { return pictures_; }
    // Grows with every change. `layoutVersion` grows only when a picture is added or changes
    // size, so a renderer whose atlas has the same layout rewrites only the pictures whose
    // `Stamp` is newer than what it packed (a minimap redrawn several times a second).
    uint64_t version() const { return version_; }
    uint64_t layoutVersion() const { return layoutVersion_; }
    // The version at which the picture last changed (0: unknown name, or one of the start's).
    uint64_t Stamp(std::string_view name) const;

private:
    SpriteLibrary();
    std::map<std::string, Picture, std::less<>> pictures_;
    std::map<std::string, std::vector<std::string>, std::less<>> sets_;
    std::map<std::string, uint64_t, std::less<>> stamps_;
    uint64_t version_ = 1;
    uint64_t layoutVersion_ = 1;
};
