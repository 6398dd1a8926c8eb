/*
 * Takes a forced answer first, else the environment variable, which is read afresh on each call.
 */
#include "platform/services/DevelopmentHost.h"

#include <cstdlib>
#include <cstring>

bool DevelopmentHost::IsActive() {
    if (forced_) return *forced_;
    const char* value = std::getenv("HAULROAD_DEVELOPMENT");
    return value && std::strcmp(value, "1") == 0;
}

void DevelopmentHost::SetForTests(std::optional<bool> active) {
    forced_ = active;
}
