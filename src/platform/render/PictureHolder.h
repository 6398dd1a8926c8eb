#pragma once
#include <string>

#include "platform/runtime/Component.h"

// Keeps a picture of the SpriteLibrary while any object that holds it exists, and takes it out
// of the library when the last such object goes: for a picture that belongs to one scene (the
// map's is megabytes) and that every later scene would otherwise carry. Counted over the objects'
// lifetimes rather than their activation, because a scene is built before the one it replaces
// is unloaded: the new scene's holder keeps the picture the old scene's holder let go of.
// Main thread only.
class PictureHolder : public Component {
public:
    ~PictureHolder() override;
    // Holds the picture `name` (one name per holder; a second call moves the hold).
    void Hold(const std::string& name);
    const std::string& name() const { return name_; }
    // How many live holders hold `name`.
    static int Holders(const std::string& name);

private:
    void Release();
    std::string name_;
};
