/*
 * Scans the enabled lights for the brightest; ties keep the one enabled first, and none gives
 * null.
 */
#include "platform/render/Light.h"

#include "platform/runtime/GameObject.h"

Vector3 Light::direction() const {
    return glm::normalize(gameObject()->transform().forward());
}

Light* Light::main() {
    Light* best = nullptr;
    for (Light* l : enabled_)
        if (!best || l->intensity_ > best->intensity_) best = l;
    return best;
}
