/*
 * Builds the free rewards popup on its own canvas: a shared popup frame, a sideways scroll view
 * and two cards that are buttons as a whole. The amounts on the cards are computed from constants
 * of AdsManager. Clicks on the cards and on the close button go to the StoreUI component on the
 * popup's root, which is also what the caller gets back.
 */
#include "content/scenes/StorePanel.h"

#include <string>

#include "content/scenes/MapSceneParts.h"
#include "platform/runtime/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/UiFactory.h"
#include "services/AdsManager.h"
#include "services/StoreUI.h"

namespace {

constexpr Vector2 kCardSize{460.0f, 380.0f};

// One free-reward card: the amount, a caption and the whole card as the button.
Button* RewardCard(GameObject* content, const std::string& name, float x, const std::string& amount,
                   const std::string& spriteSet, const std::string& caption) {
    Button* card = UiFactory::Button(content, name);
    UiFactory::Place(card, {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {x, 0}, kCardSize);
    card->GetComponent<Image>()->SetColor(MapScene::kUpgradeColor);
    Label* value = UiFactory::Label(card->gameObject(), "amountText", amount, 64);
    UiFactory::Place(value, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 60}, {420, 90});
    // Gives the label the sprite set that the `<sprite=0>` tag in the amount refers to.
    value->SetSpriteAsset(spriteSet);
    Label* text = UiFactory::Label(card->gameObject(), "captionText", caption, 36);
    UiFactory::Place(text, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -80}, {420, 100});
    return card;
}

}  // namespace

StoreUI* BuildStorePanel(int sortOrder) {
    GameObject* canvas = UiFactory::Canvas("StoreCanvas", sortOrder);
    MapScene::PopupFrame f = MapScene::MakePopupFrame(canvas, "StoreUI", {1200, 720}, "FREE REWARDS");

    ScrollView* view = UiFactory::ScrollView(f.panel, "storeView", /*vertical=*/false);
    UiFactory::Place(view, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -40}, {1080, 440});
    RectTransform* content = view->content();
    // The width covers a margin of 40 and two cards with 40 after each: 40 + 2 * 500 = 1040, which
    // fits the 1080 wide view. A third card needs the factor raised as well.
    content->SetSizeDelta(Vector2(40 + 2 * (kCardSize.x + 40), 0));

    // The card shows twice the constant. The factor is written here, so it has to be kept in step
    // with what a coin reward pays out.
    const std::string coins = std::to_string(2 * AdsManager::kCoinsReward);
    // Puts one comma before the last three digits: "1500" becomes "1,500", while "500" stays as it
    // is. One comma is enough up to six digits.
    const std::string grouped =
        coins.size() > 3 ? coins.substr(0, coins.size() - 3) + "," + coins.substr(coins.size() - 3) : coins;
    Button* freeCoins = RewardCard(content->gameObject(), "FreeCoins", 40, "+" + grouped + " <sprite=0>",
                                   "coin", "Watch a video");
    // The second card starts one card width and one gap after the first, at 40 + 460 + 40 = 540.
    Button* freeSkips =
        RewardCard(content->gameObject(), "FreeSkips", 80 + kCardSize.x,
                   "+" + std::to_string(AdsManager::kSkipsReward) + " <sprite=0>", "skip", "Watch a video");

    auto* store = f.root->AddComponent<StoreUI>();
    store->_contentView = content;
    f.close->onClick.AddListener(store, [store] { store->Close(); });
    freeCoins->onClick.AddListener(store, [store] { store->FreeCoins(); });
    freeSkips->onClick.AddListener(store, [store] { store->FreeSkips(); });
    // Only the popup's root is switched off; the canvas object around it is left as it was.
    f.root->SetActive(false);
    return store;
}
