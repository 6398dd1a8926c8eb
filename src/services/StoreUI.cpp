/*
 * Forwards the two free-reward buttons to AdsManager with their reward type, and resets the scroll
 * position before opening the panel.
 */
#include "services/StoreUI.h"

#include "platform/ui/RectTransform.h"
#include "services/AdsManager.h"

void StoreUI::Open() {
    if (_contentView) _contentView->SetAnchoredPosition(Vector2(0.0f, 0.0f));
    InterfaceElement::Open();
}

void StoreUI::FreeCoins() {
    AdsManager::ShowRewarded(RewardType::Coins);
}

void StoreUI::FreeSkips() {
    AdsManager::ShowRewarded(RewardType::Skips);
}
