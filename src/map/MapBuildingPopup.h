#pragma once
#include <string>
#include <vector>

#include "core/GameTypes.h"
#include "core/ui/InterfaceElement.h"

class GameObject;
class Label;
class ResourceImportItem;

// An unbuilt factory's popup: one import item per building requirement (a type listed twice shows
// twice) with "delivered / needed", and the build button. While open it applies the trade rule to
// import clicks (deliveries count toward building) and closes itself when a build completes;
// the map screen then opens the factory popup in its place.
class MapBuildingPopup : public Tarnwick::UI::InterfaceElement {
public:
    // Authored.
    Label* _headerText = nullptr;
    GameObject* _buildingContent = nullptr;

    void Open(const std::string& key) override;
    void Open() override;
    void Close() override;
    // Builds the factory from its delivered stock; a failed build leaves the popup unchanged.
    void Build();
    void Drive();

    const std::string& key() const { return _key; }
    const std::vector<ResourceImportItem*>& importItems() const { return _importItems; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    // Each import row's amount from the factory's stock as it stands.
    void ShowAmounts();
    void Import(ResourceType resourceType);
    void RemoveCopies();

    std::string _key;
    std::vector<ResourceImportItem*> _importItems;
};
