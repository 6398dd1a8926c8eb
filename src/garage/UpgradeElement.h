#pragma once
#include "core/GameTypes.h"

class Label;

// One row of the upgrade panel: which upgrade it offers and where its level and price are shown.
struct UpgradeElement {
    UpgradeType upgradeType = UpgradeType::Power;
    Label* levelText = nullptr;
    Label* priceText = nullptr;
};
