#pragma once
#include <map>
#include <string>
#include <vector>

#include "platform/runtime/Component.h"

class ResourcePurchaseItem;
class ResourceImportItem;
class ResourceExportItem;

// One per Map scene: indexes the scene's trade item templates by their `name` for the popups, and
// starts a trip when one is begun. The class-wide maps exist, empty, from program start and are
// replaced by fresh ones whenever a MapManager is made (before any popup can open), so they only
// ever hold templates of the Map scene that is loaded. Main thread only.
class MapManager : public Component {
public:
    // Authored: the templates, each name at most once per list.
    std::vector<ResourcePurchaseItem*> _purchaseItems;
    std::vector<ResourceImportItem*> _importItems;
    std::vector<ResourceExportItem*> _exportItems;

    // Keyed by the lower-case ResourceType name ("logs"). Only MapManager writes them.
    static inline std::map<std::string, ResourcePurchaseItem*> purchaseItems;
    static inline std::map<std::string, ResourceImportItem*> importItems;
    static inline std::map<std::string, ResourceExportItem*> exportItems;

    // Empties the class-wide maps. Tests only.
    static void ResetForTests();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    // Listener of OnTripBegin: stores the destination, then leaves for the World.
    void StartTrip(const std::string& destination);
};
