/*
 * Runs a cargo transfer as a coroutine that settles one unit, changes the bed, waits a second and
 * then checks that the trailer set and the bed still exist. Location events ask for a sequence,
 * and the Start methods refuse it while another one runs. The CanSettle checks come before the
 * first unit, because the Settle methods look up records and prices without testing for them. The
 * reward flag is set by ad events, read at each settlement and cleared when a sequence ends. The
 * trailer reference is static, so other code can ask for the active set without holding this
 * component.
 */
#include "location/LoadingManager.h"

#include <algorithm>
#include <string>

#include "core/Log.h"
#include "core/events/AdsEvents.h"
#include "core/events/GameEvents.h"
#include "core/events/LocationEvents.h"
#include "economy/GameData.h"
#include "location/CargoController.h"
#include "location/CargoObject.h"
#include "platform/physics/Rigidbody.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Resources.h"
#include "save/PlayerData.h"
#include "world/TrailerController.h"

namespace {

// A trailer set whose destruction is already under way (it goes at the end of the frame) is as
// good as gone: nothing more is loaded onto it or taken from it.
bool Alive(const Ref<TrailerController>& trailer) {
    return trailer && !trailer->gameObject()->destroyPending();
}

// Tested as well as the set, so a bed that goes away on its own also ends the sequence.
bool Alive(const Ref<CargoController>& bed) {
    return bed && !bed->gameObject()->destroyPending();
}

// A bed without a preset for the type has no slots for it: nothing is loaded onto it.
const std::vector<Transform*>* SlotsOf(const CargoController& bed, ResourceType type) {
    // The result points into the bed's own preset table, so it may be used only while the bed
    // lives.
    auto it = bed.CargoPresets().find(type);
    return it == bed.CargoPresets().end() ? nullptr : &it->second.transforms;
}

// Counts slots, not free places: six slots with four units aboard still give 6. No preset gives 0,
// so Loading does not enter its loop for that bed and does not read the null slot list.
int CapacityOf(const CargoController& bed, ResourceType type) {
    const auto* slots = SlotsOf(bed, type);
    return slots ? static_cast<int>(slots->size()) : 0;
}

}  // namespace

// An absent event group is skipped. A subscription added here needs its match in OnDisable, or the
// event would go on calling a disabled component.
void LoadingManager::OnEnable() {
    if (GameEvents* game = GameEvents::current)
        game->OnTrailerSpawned.Subscribe(this, &LoadingManager::SetupTrailer);
    if (AdsEvents* ads = AdsEvents::current) {
        // The four rewards share one handler: only the fact of a reward is kept, and the pending
        // action decides later what it is worth.
        ads->OnFreeLoading.Subscribe(this, &LoadingManager::OnAdsWatched);
        ads->OnUnloadX2.Subscribe(this, &LoadingManager::OnAdsWatched);
        ads->OnLoadX2.Subscribe(this, &LoadingManager::OnAdsWatched);
        ads->OnSellX2.Subscribe(this, &LoadingManager::OnAdsWatched);
    }
    if (LocationEvents* location = LocationEvents::current) {
        location->OnClickStartLoading.Subscribe(this, &LoadingManager::StartLoading);
        location->OnClickStartUnloading.Subscribe(this, &LoadingManager::StartUnloading);
    }
}

void LoadingManager::OnDisable() {
    if (GameEvents* game = GameEvents::current)
        game->OnTrailerSpawned.Unsubscribe(this, &LoadingManager::SetupTrailer);
    if (AdsEvents* ads = AdsEvents::current) {
        ads->OnFreeLoading.Unsubscribe(this, &LoadingManager::OnAdsWatched);
        ads->OnUnloadX2.Unsubscribe(this, &LoadingManager::OnAdsWatched);
        ads->OnLoadX2.Unsubscribe(this, &LoadingManager::OnAdsWatched);
        ads->OnSellX2.Unsubscribe(this, &LoadingManager::OnAdsWatched);
    }
    if (LocationEvents* location = LocationEvents::current) {
        location->OnClickStartLoading.Unsubscribe(this, &LoadingManager::StartLoading);
        location->OnClickStartUnloading.Unsubscribe(this, &LoadingManager::StartUnloading);
    }
}

// Replaces the active set even when the trailer is null or lacks the component: the reference then
// becomes null, and a later sequence logs a warning and ends without touching the economy. A
// sequence already running keeps its own reference to the earlier set.
void LoadingManager::SetupTrailer(GameObject* trailer) {
    TrailerController* set = trailer ? trailer->GetComponent<TrailerController>() : nullptr;
    if (!set) Tarnwick::Log::Error("The spawned trailer has no TrailerController");
    _trailerController = set;
}

// The flag stays up until a sequence ends, whether that one moved units or failed its checks.
// Being set twice before then counts once.
void LoadingManager::OnAdsWatched() {
    _isAdsReward = true;
}

void LoadingManager::StartLoading(int quantity) {
    // The screen is hidden while a sequence runs; a second one would stack units into the slots
    // the first is filling.
    if (_sequence.running()) {
        Tarnwick::Log::Warning("A loading sequence is already running; " + std::to_string(quantity) +
                               " ignored");
        return;
    }
    _sequence = StartRoutine(Loading(quantity));
}

// Shares the handle with StartLoading, so loading and unloading cannot overlap either. A refused
// request is logged and dropped, not queued.
void LoadingManager::StartUnloading(int quantity) {
    if (_sequence.running()) {
        Tarnwick::Log::Warning("A loading sequence is already running; " + std::to_string(quantity) +
                               " ignored");
        return;
    }
    _sequence = StartRoutine(Unloading(quantity));
}

// Tests what SettleLoaded will use: a purchase needs a catalog price and a source record, an
// export needs the factory in both the save and the catalog. Another action passes on the template
// alone, and SettleLoaded then changes nothing.
bool LoadingManager::CanSettleLoading(LocationAction action, ResourceType type) const {
    const std::string location = PlayerData::point.Location();
    if (!Resources::HasTemplate(CargoObject::TemplatePath(EnumName(type)))) {
        Tarnwick::Log::Error("No cargo template for " + EnumName(type) + "; nothing loaded");
        return false;
    }
    if (action == LocationAction::Purchase) {
        if (!GameData::resources.Contains(type)) {
            Tarnwick::Log::Error("The catalog has no price for " + EnumName(type) + "; nothing loaded");
            return false;
        }
        if (!PlayerData::sources.Contains(location)) {
            Tarnwick::Log::Error("There is no source \"" + location + "\"; nothing loaded");
            return false;
        }
    } else if (action == LocationAction::Export) {
        if (!PlayerData::factories.Contains(location) || !GameData::factories.Contains(location)) {
            Tarnwick::Log::Error("There is no factory \"" + location + "\"; nothing loaded");
            return false;
        }
    }
    return true;
}

// No template is needed, as nothing is spawned. An import needs the factory record that takes the
// stock, a sale the catalog price; the location plays no part in a sale.
bool LoadingManager::CanSettleUnloading(LocationAction action, ResourceType type) const {
    const std::string location = PlayerData::point.Location();
    if (action == LocationAction::Import && !PlayerData::factories.Contains(location)) {
        Tarnwick::Log::Error("There is no factory \"" + location + "\"; nothing unloaded");
        return false;
    }
    if (action == LocationAction::Sell && !GameData::resources.Contains(type)) {
        Tarnwick::Log::Error("The catalog has no price for " + EnumName(type) + "; nothing unloaded");
        return false;
    }
    return true;
}

// Settles exactly one unit, so a sequence cut short has charged only for the steps it reached: at
// a price of 30, four units cost 120 in four calls. A rewarded purchase skips the coins but still
// takes one from the source's stock.
void LoadingManager::SettleLoaded(LocationAction action, ResourceType type) {
    const std::string location = PlayerData::point.Location();
    if (action == LocationAction::Purchase) {
        // Always coins, whatever currency the price is authored in.
        if (!_isAdsReward)
            PlayerData::general.DecreaseMoney(Currency::Coins,
                                              GameData::resources[type].purchasePrice.amount);
        PlayerData::sources[location].Resources().Decrease(type, 1);
    } else if (action == LocationAction::Export) {
        if (!_isAdsReward) PlayerData::factories[location].Craft(type);
    }
}

// A reward doubles what a unit gives, not how many units leave the bed: three rewarded imports add
// 6 to the factory stock, and a unit with a sell price of 20 passes 40 to IncreaseMoney.
void LoadingManager::SettleUnloaded(LocationAction action, ResourceType type) {
    const int times = _isAdsReward ? 2 : 1;
    if (action == LocationAction::Import) {
        PlayerData::factories[PlayerData::point.Location()].Resources().Increase(type, times);
    } else if (action == LocationAction::Sell) {
        // Always coins; IncreaseMoney doubles coin income on top of the reward.
        PlayerData::general.IncreaseMoney(Currency::Coins,
                                          GameData::resources[type].sellPrice.amount * times);
    }
}

// Fills the beds from first to last. Cases that load nothing fall through to the end instead of
// returning early, because the reward flag is cleared and the complete event raised there. The
// last unit is followed by a wait too, so three units take about three seconds.
Routine LoadingManager::Loading(int needToAdd) {
    if (LocationEvents::current) LocationEvents::current->LoadingBegin();
    // Read once, so the type and action that were checked stay the ones settled across all the
    // waits.
    const ResourceType type = PlayerData::point.Resource();
    const LocationAction action = PlayerData::point.Action();
    // Held as a reference: the set may be destroyed between two steps.
    const Ref<TrailerController> trailer = _trailerController;
    if (!trailer) {
        Tarnwick::Log::Warning("No trailer set to load");
    } else if (CanSettleLoading(action, type)) {
        const size_t beds = trailer->CargoControllers().size();
        bool lost = false;
        for (size_t t = 0; t < beds && !lost; ++t) {
            const Ref<CargoController> bed = trailer->CargoControllers()[t];
            if (!bed) continue;
            const std::vector<Transform*>* slots = SlotsOf(*bed, type);
            const int capacity = CapacityOf(*bed, type);
            // With 6 slots and 4 units aboard, i starts at 4 and freeSpace at 2, so slots 4 and 5
            // are filled; of a request for 5, the other 3 go on to the next bed. More units than
            // slots makes freeSpace negative, and the bed is passed over.
            int i = static_cast<int>(bed->Cargo().size());
            int freeSpace = capacity - i;
            while (i < capacity && needToAdd > 0 && freeSpace > 0) {
                const Transform* slot = (*slots)[static_cast<size_t>(i)];
                if (!slot) {
                    Tarnwick::Log::Error("Slot " + std::to_string(i) + " of trailer " +
                                         std::to_string(bed->Index()) +
                                         " is missing; the rest of that trailer stays empty");
                    // Leaves before needToAdd drops and before anything is charged, so the units
                    // meant for this slot are still offered to the next bed.
                    break;
                }
                --needToAdd;
                --freeSpace;
                SettleLoaded(action, type);
                // Listed and saved in the frame it is paid for, so a killed game never keeps the
                // payment without the unit; its trigger entry later finds it listed.
                if (GameObject* unit = CargoObject::Spawn(EnumName(type), slot)) {
                    // Frozen on every axis so that physics does not move the unit out of its slot.
                    if (auto* body = unit->GetComponent<Rigidbody>())
                        body->SetConstraints(RigidbodyConstraints::FreezeAll);
                    bed->Accept(unit);
                }
                co_await WaitForSeconds(1.0f);
                // Has to come before the next use of the slots, the bed or the trailer, since they
                // may have gone during the wait. The lost flag also ends the outer loop, which
                // would otherwise read the trailer again.
                if (!Alive(trailer) || !Alive(bed)) {
                    Tarnwick::Log::Warning("The trailer set went away during loading");
                    lost = true;
                    break;
                }
                ++i;
            }
        }
    }
    // Cleared before the event, so a listener already sees IsAdsReward() return false, and cleared
    // after a failed check too.
    _isAdsReward = false;
    if (LocationEvents::current) LocationEvents::current->LoadingComplete();
}

// Empties in the reverse order of Loading: last bed first, and within a bed the highest index
// first.
Routine LoadingManager::Unloading(int needToRemove) {
    if (LocationEvents::current) LocationEvents::current->UnloadingBegin();
    const ResourceType type = PlayerData::point.Resource();
    const LocationAction action = PlayerData::point.Action();
    const Ref<TrailerController> trailer = _trailerController;
    if (!trailer) {
        Tarnwick::Log::Warning("No trailer set to unload");
    } else if (CanSettleUnloading(action, type)) {
        bool lost = false;
        // The index is signed because the loop ends by going below zero.
        for (int t = static_cast<int>(trailer->CargoControllers().size()) - 1; t >= 0 && !lost; --t) {
            const Ref<CargoController> bed = trailer->CargoControllers()[static_cast<size_t>(t)];
            if (!bed) continue;
            const int capacity = CapacityOf(*bed, type);
            const int count = static_cast<int>(bed->Cargo().size());
            // Rises by one on each pass and ends the loop at capacity, which allows at most count
            // passes: 6 slots and 4 units start at 2 and end at 6. Without a preset the same 4
            // units start at -4 and end at 0, so they can still be taken off.
            int freeSpace = capacity - count;
            int i = count - 1;
            while (i >= 0 && needToRemove > 0 && freeSpace < capacity) {
                // A unit pushed off the bed since the last step has left the list already.
                i = std::min(i, static_cast<int>(bed->Cargo().size()) - 1);
                // A bed emptied during the wait gives -1 here, and the next bed is tried.
                if (i < 0) break;
                ++freeSpace;
                if (!bed->Cargo()[static_cast<size_t>(i)]) {
                    // Destroyed behind the bed's back: dropped without pay and without a wait.
                    bed->DestroyCargo(i);
                    --i;
                    continue;
                }
                // Counted only for a live unit, so a dead entry does not use up part of the
                // requested quantity.
                --needToRemove;
                // Credited as the pending type, whatever the unit's own name.
                SettleUnloaded(action, type);
                // Follows the credit in the same frame, with no wait between pay and removal.
                bed->DestroyCargo(i);
                co_await WaitForSeconds(1.0f);
                if (!Alive(trailer) || !Alive(bed)) {
                    Tarnwick::Log::Warning("The trailer set went away during unloading");
                    lost = true;
                    break;
                }
                // Starting from 4 units, index 3 is taken and i becomes 2; if two more fall off
                // during the wait, one entry is left and the min above brings i down to 0.
                --i;
            }
        }
    }
    _isAdsReward = false;
    if (LocationEvents::current) LocationEvents::current->UnloadingComplete();
}
