#pragma once
#include <map>
#include <string>
#include <vector>

#include "map/DestinationElement.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Math.h"

class RectTransform;
class MapBuildingPopup;
class MapFactoryPopup;
class MapTeleportPopup;

// The map screen: when the scene starts it shows the truck's marker at the current position and
// centres the scrollable map on it; it opens a factory's popup (built or not yet built), replaces
// the building popup by the factory popup when a build completes, and turns a drive request into
// the teleport popup, which replaces the popup that asked. Main thread only.
class MapUI : public Component {
public:
    // Authored.
    std::vector<DestinationElement> destinations;
    RectTransform* _mapContent = nullptr;
    MapBuildingPopup* _buildingPopup = nullptr;
    MapFactoryPopup* _factoryPopup = nullptr;
    MapTeleportPopup* _teleportPopup = nullptr;

    // Bound to a factory's destination button.
    void OpenFactoryPopup(const std::string& key);

    const DestinationElement* FindDestination(const std::string& key) const;
    const std::string& lastOpenedFactory() const { return _lastOpenedFactory; }

    // The anchored position of the map content that puts `button` in the middle of the view,
    // for content pivoted at its upper-left corner and anchored at the view's centre, with the
    // buttons anchored at the content's centre (interface y grows upwards).
    static Vector2 CentredPosition(Vector2 contentSize, Vector2 buttonPosition);

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnFactoryBuilt();
    void OpenTeleportPopup(const std::string& key);

    std::map<std::string, DestinationElement> _destinations;
    std::string _lastOpenedFactory;
};
