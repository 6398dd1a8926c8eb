/*
 * Warns about other cargo aboard and clears it, for nothing or for coins. Discarding calls
 * DeleteCargo directly, while selling goes through PlayAds and pays only when the OnSellExcess
 * event reaches Sell. The label and the payment both come from SellValue, which reads the load at
 * the moment of the call.
 */
#include "location/PointWarningPopup.h"

#include <string>

#include "core/events/AdsEvents.h"
#include "economy/GameData.h"
#include "location/CargoController.h"
#include "location/LoadingManager.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "save/PlayerData.h"
#include "services/AdsManager.h"
#include "world/TrailerController.h"

namespace {

void ShowSprite(Image* image, const std::string& sprite) {
    if (image) image->SetSprite(sprite);
}

std::string ResourceSprite(ResourceType type) {
    const ResourceGameData* r = GameData::resources.Find(type);
    return r ? r->sprite : std::string();
}

}  // namespace

void PointWarningPopup::OnEnable() {
    if (AdsEvents* ads = AdsEvents::current) ads->OnSellExcess.Subscribe(this, &PointWarningPopup::Sell);
}

void PointWarningPopup::OnDisable() {
    if (AdsEvents* ads = AdsEvents::current) ads->OnSellExcess.Unsubscribe(this, &PointWarningPopup::Sell);
}

void PointWarningPopup::Open() {
    UpdateUI();
    InterfaceElement::Open();
}

int PointWarningPopup::SellValue() {
    const TrailerController* trailer = LoadingManager::ActiveTrailer();
    // No trailer, or a cargo type without game data, is worth 0.
    if (!trailer) return 0;
    const ResourceGameData* r = GameData::resources.Find(trailer->GetCargoType());
    // Held as long long so that the product below is 64-bit too. For 7 units at 15 it is 105,
    // which halves to 52.
    const long long price = r ? r->sellPrice.amount : 0;
    // In 64 bits, so a large load at a large price cannot wrap before the halving.
    return static_cast<int>(price * trailer->GetCargoAmount() / 2);
}

void PointWarningPopup::UpdateUI() {
    const TrailerController* trailer = LoadingManager::ActiveTrailer();
    const ResourceType pending = PlayerData::point.Resource();
    // Without a trailer both images show the pending resource.
    ShowSprite(_resourceActualImage, ResourceSprite(trailer ? trailer->GetCargoType() : pending));
    ShowSprite(_resourceSelectedImage, ResourceSprite(pending));
    if (const TrailerGameData* t = GameData::trailers.Find(PlayerData::general.SelectedTrailer()))
        ShowSprite(_trailerImage, t->sprite);
    if (_sellText)
        _sellText->SetText("<sprite=0> Sell / " + std::to_string(SellValue()) + " <sprite=\"coin\" index=0>");
}

void PointWarningPopup::PlayAds() {
    AdsManager::ShowRewarded(RewardType::SellExcess);
}

void PointWarningPopup::Sell() {
    // Paid before the cargo goes, because SellValue counts what is still aboard.
    PlayerData::general.IncreaseMoney(Currency::Coins, SellValue());
    DeleteCargo();
}

void PointWarningPopup::DeleteCargo() {
    // With no trailer there is nothing to empty, but the popup still closes.
    if (TrailerController* trailer = LoadingManager::ActiveTrailer())
        for (CargoController* bed : trailer->CargoControllers())
            if (bed) bed->DestroyAllCargo();
    Close();
}
