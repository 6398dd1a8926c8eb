/*
 * Maps each trailer slot to its own string in the key-value store; the index goes into the key as
 * given, so slot 2 uses "gm_cargo_items_2".
 */
#include "save/CargoData.h"

#include "platform/store/KeyValueStore.h"

std::string CargoData::Key(int index) {
    return "gm_cargo_items_" + std::to_string(index);
}

std::string CargoData::GetItems(int index) const {
    return KeyValueStore::Current().GetString(Key(index), "");
}
void CargoData::SetItems(std::string_view json, int index) {
    KeyValueStore::Current().SetString(Key(index), json);
}

void CargoData::ClearItems() {
    for (int i = 0; i < kTrailerSlots; ++i) SetItems("", i);
}
