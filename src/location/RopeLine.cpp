#include "location/RopeLine.h"

#include <algorithm>

#include "platform/runtime/GameObject.h"

void RopeLine::Refresh() {
    if (!_from || !_to) return;
    const Vector3 a = _from->TransformPoint(_fromPoint);
    const Vector3 b = _to->TransformPoint(_toPoint);
    const Vector3 d = b - a;
    length_ = glm::length(d);
    Transform& t = *transform();
    t.SetPosition((a + b) * 0.5f);
    // A zero-length rope keeps its last heading; the scale hides it anyway.
    if (length_ > 1e-5f) t.SetRotation(glm::rotation(math::Up, d / length_));
    t.SetLocalScale({_thickness, std::max(length_, 1e-4f), _thickness});
}
