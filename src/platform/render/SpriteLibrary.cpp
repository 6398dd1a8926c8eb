/*
 * Keeps named pictures and the sprite sets that refer to them by name, starting from generated
 * icons. Changes to pictures advance version counters, which let a renderer tell a repaint from a
 * change of layout. Sets hold only names, so registering a set moves no counter, and a set may
 * name a picture that Find does not know.
 */
#include "platform/render/SpriteLibrary.h"

#include "platform/render/ProceduralIcons.h"

SpriteLibrary& SpriteLibrary::Current() {
    static SpriteLibrary library;
    return library;
}

void SpriteLibrary::ResetForTests() {
    // Read before the assignment, which puts the counters back to 1. layoutVersion_ never runs
    // ahead of version_, so version + 1 is a new value for both.
    const uint64_t version = Current().version_;
    Current() = SpriteLibrary();
    Current().version_ = version + 1;  // a renderer that packed the old set must pack again
    Current().layoutVersion_ = version + 1;
}

SpriteLibrary::SpriteLibrary() {
    pictures_["coin"] = ProceduralIcons::Coin();
    pictures_["skip"] = ProceduralIcons::Skip();
    pictures_["storage"] = ProceduralIcons::Storage();
    pictures_["arrow_right"] = ProceduralIcons::Arrow(0);
    pictures_["arrow_down"] = ProceduralIcons::Arrow(1);
    pictures_["arrow_left"] = ProceduralIcons::Arrow(2);
    pictures_["arrow_up"] = ProceduralIcons::Arrow(3);
    pictures_["circle"] = ProceduralIcons::Circle();
    pictures_["white"] = ProceduralIcons::White();
    for (const char* resource : {"coal", "iron", "logs", "ore", "planks"})
        pictures_[std::string("resource_") + resource] = ProceduralIcons::Resource(resource);
    for (const char* body : {"timber", "boards", "dump"})
        for (const char* format : {"hitch_single", "hitch_double", "short_single", "short_double",
                                   "short_triple", "long_single", "long_short"})
            pictures_[std::string("trailer_") + body + "_" + format] = ProceduralIcons::Trailer(body, format);
    pictures_["trailer_none"] = ProceduralIcons::Trailer("none", "");
    sets_[""] = {"coin", "skip", "storage"};
}

void SpriteLibrary::Register(const std::string& name, Picture picture) {
    // A refused picture leaves any earlier one of that name in place. The cast makes the product
    // size_t arithmetic; a 96 x 96 picture needs 36864 bytes.
    if (picture.width <= 0 || picture.height <= 0 ||
        picture.rgba.size() < static_cast<size_t>(picture.width) * picture.height * 4)
        return;
    auto it = pictures_.find(name);
    // Must run before the assignment below, which overwrites the old size.
    if (it == pictures_.end() || it->second.width != picture.width || it->second.height != picture.height)
        ++layoutVersion_;
    pictures_[name] = std::move(picture);
    stamps_[name] = ++version_;
}

void SpriteLibrary::Unregister(std::string_view name) {
    auto it = pictures_.find(name);
    if (it == pictures_.end()) return;
    pictures_.erase(it);
    // Pictures from the constructor have no stamp until they are replaced, so finding none is
    // normal.
    if (auto stamp = stamps_.find(name); stamp != stamps_.end()) stamps_.erase(stamp);
    ++version_;
    ++layoutVersion_;
}

uint64_t SpriteLibrary::Stamp(std::string_view name) const {
    auto it = stamps_.find(name);
    return it == stamps_.end() ? 0 : it->second;
}

const SpriteLibrary::Picture* SpriteLibrary::Find(std::string_view name) const {
    auto it = pictures_.find(name);
    // The pointer goes into the map: adding other names leaves it valid, but Unregister or
    // ResetForTests ends it.
    return it == pictures_.end() ? nullptr : &it->second;
}

void SpriteLibrary::RegisterSet(const std::string& set, std::vector<std::string> sprites) {
    sets_[set] = std::move(sprites);
}

std::string SpriteLibrary::SpriteInSet(std::string_view set, int index) const {
    if (auto it = sets_.find(set); it != sets_.end()) {
        // A registered set wins over a sprite of the same name, and a bad index in it does not
        // fall back to that sprite.
        if (index < 0 || static_cast<size_t>(index) >= it->second.size()) return {};
        return it->second[static_cast<size_t>(index)];
    }
    if (index == 0 && pictures_.count(set)) return std::string(set);
    return {};
}
