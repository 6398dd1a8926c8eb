#pragma once
#include <string>

#include "platform/runtime/Component.h"

namespace Tarnwick::UI {

// The base of every popup and panel: open exactly when its object is active. Subclasses fill
// their content in Open() before calling the base (which shows them) and clear up in Close()
// after calling the base (which hides them). Because components subscribe to events when enabled
// and unsubscribe when disabled, an open element listens and a closed one does not.
// A subclass that overrides Open() should add `using InterfaceElement::Open;` so Open(key) stays
// visible.
class InterfaceElement : public Component {
public:
    // Shows the element.
    virtual void Open();
    // Calls Open(); the base ignores the key. A subclass that needs it stores it, then calls this.
    virtual void Open(const std::string& key);
    // Hides the element.
    virtual void Close();
    // Close() then Open(), so a subclass refreshes everything it fills on opening.
    virtual void ForceUpdate();

    bool isOpen() const;

protected:
    InterfaceElement() = default;
};

}  // namespace Tarnwick::UI
