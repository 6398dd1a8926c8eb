#include "map/MapManager.h"

#include "core/ApplicationManager.h"
#include "core/events/GameEvents.h"
#include "map/ResourceItems.h"
#include "save/PlayerData.h"

namespace {
// A fresh map of one list; a name seen again keeps its first template.
template <class Item>
std::map<std::string, Item*> Index(const std::vector<Item*>& list) {
    std::map<std::string, Item*> out;
    for (Item* item : list)
        if (item) out.emplace(item->name, item);
    return out;
}
}  // namespace

void MapManager::Awake() {
    purchaseItems = Index(_purchaseItems);
    importItems = Index(_importItems);
    exportItems = Index(_exportItems);
}

void MapManager::OnEnable() {
    GameEvents::current->OnTripBegin.Subscribe(this, &MapManager::StartTrip);
}

void MapManager::OnDisable() {
    GameEvents::current->OnTripBegin.Unsubscribe(this, &MapManager::StartTrip);
}

void MapManager::StartTrip(const std::string& destination) {
    // The World reads the destination while it builds, so it is stored before the switch.
    PlayerData::general.SetCurrentDestination(destination);
    ApplicationManager::LoadScene("World", true);
}

void MapManager::ResetForTests() {
    purchaseItems.clear();
    importItems.clear();
    exportItems.clear();
}
