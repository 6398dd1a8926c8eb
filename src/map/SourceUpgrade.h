#pragma once
#include <string>

// A source's upgrade rows: each level costs level x 500 coins, up to level 10. Main thread only.
class SourceUpgrade {
public:
    static constexpr int kMaxLevel = 10;
    static constexpr int kPricePerLevel = 500;

    enum class Row { Speed, Capacity };

    // The price of the next level, widened so no stored level can overflow it.
    static long long Price(long long level) { return level * kPricePerLevel; }

    // Raises SourceUpgradeBegin(key); then, with L the row's level and price L x 500: too few
    // coins raises SourceUpgradeFailed(NotEnoughMoney), L of 10 or more raises
    // SourceUpgradeFailed(ItemAlreadyUnlocked) (the coins are checked first); otherwise pays the
    // price, stores L + 1 and raises SourceUpgradeComplete.
    static void Upgrade(const std::string& key, Row row);
};
