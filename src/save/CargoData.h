#pragma once
#include <string>
#include <string_view>

// The saved cargo string of each trailer slot, 0 to 3 (the string's content belongs to the
// trailer cargo). A view over the store; main thread only.
class CargoData {
public:
    static constexpr int kTrailerSlots = 4;

    std::string GetItems(int index) const;
    void SetItems(std::string_view json, int index);
    // Stores the empty string in every slot, 0 first: every trailer is emptied.
    void ClearItems();

private:
    static std::string Key(int index);
};
