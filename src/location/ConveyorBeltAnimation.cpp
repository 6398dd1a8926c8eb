#include "location/ConveyorBeltAnimation.h"

#include <cmath>

#include "location/ConveyorController.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/Transform.h"

void ConveyorBeltAnimation::Update() {
    if (!_conveyor || _slats.empty() || _length <= 0.0f) return;
    const float step = _conveyor->_speed * static_cast<float>(_conveyor->Direction()) * Time::deltaTime();
    for (Transform* slat : _slats) {
        Vector3 p = slat->localPosition();
        // Wrapped into [-length/2, length/2): a slat leaving one end comes back at the other.
        p.z = std::fmod(p.z + step + _length * 1.5f, _length) - _length * 0.5f;
        if (p.z < -_length * 0.5f) p.z += _length;
        slat->SetLocalPosition(p);
    }
}
