/*
 * Opens the market popup on the Map scene with the shipped catalog and compares its header and the
 * price label of each listed resource with fixed texts. A change to a shipped sale price therefore
 * has to be made here too.
 */
#include "map/MapSceneFixture.h"
#include "platform/ui/Label.h"

namespace {

class MapMarketPopupTest : public MapSceneTest {};

// The market lists every resource with its sale price before the coin icon, ungrouped digits.
TEST_F(MapMarketPopupTest, EveryResourceShowsItsSalePriceBeforeTheCoin) {
    LoadShippedCatalog();
    PlayerData::general.SetCurrentPosition("market");
    OpenMap();
    Play("tap market");
    ASSERT_TRUE(IsOpen("MapMarketPopup"));
    GameObject* header = UiFind::Control("MapMarketPopup/headerText");
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->GetComponent<Label>()->text(), "MARKET");
    // The shipped sale prices.
    const std::vector<std::pair<std::string, std::string>> prices = {{"coal", "20 <sprite=0>"},
                                                                     {"iron", "110 <sprite=0>"},
                                                                     {"logs", "25 <sprite=0>"},
                                                                     {"ore", "25 <sprite=0>"},
                                                                     {"planks", "80 <sprite=0>"}};
    for (const auto& [item, text] : prices) {
        // Rows are found by the lower-case resource name, so iron is read from
        // "MapMarketPopup/iron/priceText" and must show "110 <sprite=0>".
        GameObject* price = UiFind::Control("MapMarketPopup/" + item + "/priceText");
        // Stops at a missing row, naming it, before the pointer is used.
        ASSERT_NE(price, nullptr) << item;
        EXPECT_EQ(price->GetComponent<Label>()->text(), text) << item;
    }
}

}  // namespace
