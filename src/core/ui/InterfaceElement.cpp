/*
 * Keeps no open flag: the object's own active state is the single record, so Open(), Close() and
 * isOpen() cannot disagree.
 */
#include "core/ui/InterfaceElement.h"

#include "platform/runtime/GameObject.h"

namespace Tarnwick::UI {

void InterfaceElement::Open() {
    gameObject()->SetActive(true);
}

void InterfaceElement::Open(const std::string&) {
    Open();
}

void InterfaceElement::Close() {
    gameObject()->SetActive(false);
}

void InterfaceElement::ForceUpdate() {
    Close();
    Open();
}

bool InterfaceElement::isOpen() const {
    return gameObject()->activeSelf();
}

}  // namespace Tarnwick::UI
