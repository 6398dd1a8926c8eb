/*
 * Checks that clearing the cargo writes an empty string under each of the four slot keys instead
 * of deleting them, whether or not the slots were filled before.
 */
#include "save/CargoData.h"

#include <string>

#include "support/TestRuntime.h"

namespace {

class CargoDataTest : public RuntimeTest {};

TEST_F(CargoDataTest, ClearItemsEmptiesAllFourSlots) {
    CargoData cargo;
    for (int i = 0; i < 4; ++i) cargo.SetItems("[{\"slot\":" + std::to_string(i) + "}]", i);
    cargo.ClearItems();
    for (int i = 0; i < 4; ++i) {
        const std::string key = "gm_cargo_items_" + std::to_string(i);
        ASSERT_TRUE(store().HasKey(key)) << key;
        // The fallback "missing" tells a stored empty string from an absent key.
        EXPECT_EQ(store().GetString(key, "missing"), "") << key;
        EXPECT_EQ(cargo.GetItems(i), "") << key;
    }
}

TEST_F(CargoDataTest, ClearItemsOnAFreshSaveWritesEveryKey) {
    CargoData{}.ClearItems();
    EXPECT_EQ(store().values().size(), 4u);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(store().GetString("gm_cargo_items_" + std::to_string(i), "missing"), "");
}

}  // namespace
