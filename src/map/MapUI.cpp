#include "map/MapUI.h"

#include "core/Log.h"
#include "core/events/MapEvents.h"
#include "core/ui/InterfaceElement.h"
#include "map/MapBuildingPopup.h"
#include "map/MapFactoryPopup.h"
#include "map/MapTeleportPopup.h"
#include "platform/runtime/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "save/PlayerData.h"

Vector2 MapUI::CentredPosition(Vector2 contentSize, Vector2 buttonPosition) {
    return Vector2(-0.5f * contentSize.x - buttonPosition.x, 0.5f * contentSize.y - buttonPosition.y);
}

void MapUI::Start() {
    _destinations.clear();
    for (const DestinationElement& d : destinations) _destinations.emplace(d.name, d);

    const std::string position = PlayerData::general.CurrentPosition();
    for (const DestinationElement& d : destinations)
        if (d.playerPoint) d.playerPoint->SetActive(d.name == position);

    const DestinationElement* here = FindDestination(position);
    if (!here || !here->button || !_mapContent) {
        // The data give every position a destination; a stray save value leaves the view as built.
        Tarnwick::Log::Warning("The position \"" + position + "\" has no destination on the map");
        return;
    }
    _mapContent->SetAnchoredPosition(
        CentredPosition(_mapContent->sizeDelta(), here->button->anchoredPosition()));
}

void MapUI::OnEnable() {
    MapEvents::current->OnFactoryBuildingComplete.Subscribe(this, &MapUI::OnFactoryBuilt);
    MapEvents::current->OnClickDrive.Subscribe(this, &MapUI::OpenTeleportPopup);
}

void MapUI::OnDisable() {
    MapEvents::current->OnFactoryBuildingComplete.Unsubscribe(this, &MapUI::OnFactoryBuilt);
    MapEvents::current->OnClickDrive.Unsubscribe(this, &MapUI::OpenTeleportPopup);
}

const DestinationElement* MapUI::FindDestination(const std::string& key) const {
    auto it = _destinations.find(key);
    return it == _destinations.end() ? nullptr : &it->second;
}

void MapUI::OpenFactoryPopup(const std::string& key) {
    _lastOpenedFactory = key;
    FactoryData* factory = PlayerData::factories.Find(key);
    if (!factory) {
        Tarnwick::Log::Error("There is no factory \"" + key + "\"");
        return;
    }
    if (factory->IsBuilt())
        _factoryPopup->Open(key);
    else
        _buildingPopup->Open(key);
}

void MapUI::OnFactoryBuilt() {
    // A build started elsewhere than from a factory's button opens nothing here.
    if (_lastOpenedFactory.empty()) return;
    OpenFactoryPopup(_lastOpenedFactory);
}

void MapUI::OpenTeleportPopup(const std::string& key) {
    // The teleport popup takes the place of the popup that asked to drive: the popups of the map
    // share one canvas, and one left open under it would show through its dim layer.
    if (GameObject* canvas = _teleportPopup->gameObject()->parent())
        for (auto& child : canvas->children())
            if (auto* popup = child->GetComponent<Tarnwick::UI::InterfaceElement>();
                popup && popup != _teleportPopup && popup->isOpen())
                popup->Close();
    _teleportPopup->Open(key);
}
