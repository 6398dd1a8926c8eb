/*
 * Counts holders per picture name in one map shared by all holders, and unregisters a picture from
 * the library when its count falls to zero.
 */
#include "platform/render/PictureHolder.h"

#include <map>

#include "platform/render/SpriteLibrary.h"

namespace {
std::map<std::string, int>& Counts() {
    static std::map<std::string, int> counts;
    return counts;
}
}  // namespace

PictureHolder::~PictureHolder() {
    Release();
}

void PictureHolder::Hold(const std::string& name) {
    if (name == name_) return;
    ++Counts()[name];  // first, so moving the hold between two names never drops a picture held
    Release();
    name_ = name;
}

void PictureHolder::Release() {
    // An empty name means nothing is held, so a first Hold or a destructor without a hold changes
    // no count.
    if (name_.empty()) return;
    auto it = Counts().find(name_);
    if (it != Counts().end() && --it->second <= 0) {
        Counts().erase(it);
        SpriteLibrary::Current().Unregister(name_);
    }
    name_.clear();
}

int PictureHolder::Holders(const std::string& name) {
    auto it = Counts().find(name);
    return it == Counts().end() ? 0 : it->second;
}
