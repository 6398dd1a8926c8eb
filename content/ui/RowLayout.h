#pragma once
#include "platform/runtime/Component.h"

// Lays the active children of its object out in one row, left to right in hierarchy order,
// centred in its rectangle with `spacing` reference pixels between them; hidden children take no
// room. Runs after every Update, so a row whose items were shown or hidden this frame is in place
// before anything is drawn or tapped.
class RowLayout : public Component {
public:
    float spacing = 20.0f;

    // Places the children now.
    void Layout();

protected:
    void Start() override { Layout(); }
    void LateUpdate() override { Layout(); }
};
