/*
 * Raises one level of a source for coins. SourceUpgradeBegin comes first, and either
 * SourceUpgradeFailed or SourceUpgradeComplete follows it.
 */
#include "map/SourceUpgrade.h"

#include "core/events/MapEvents.h"
#include "save/PlayerData.h"

void SourceUpgrade::Upgrade(const std::string& key, Row row) {
    MapEvents::current->SourceUpgradeBegin(key);
    SourceData& source = PlayerData::sources[key];
    const int level = row == Row::Speed ? source.SpeedLevel() : source.CapacityLevel();
    const long long price = Price(level);
    // Both checks come before any change, so a refused upgrade leaves coins and levels as they
    // were; coins equal to the price are enough.
    if (PlayerData::general.Coins() < price) {
        MapEvents::current->SourceUpgradeFailed(ActionFailureReason::NotEnoughMoney);
        return;
    }
    if (level >= kMaxLevel) {
        MapEvents::current->SourceUpgradeFailed(ActionFailureReason::ItemAlreadyUnlocked);
        return;
    }
    // Below the top level the price fits an int: at most 9 x 500.
    PlayerData::general.DecreaseMoney(Currency::Coins, static_cast<int>(price));
    if (row == Row::Speed)
        source.SetSpeedLevel(level + 1);
    else
        source.SetCapacityLevel(level + 1);
    // Raised after the new level is stored, since the source popup redraws from the save.
    MapEvents::current->SourceUpgradeComplete();
}
