#pragma once
#include <string>
#include <vector>

class GameObject;
class GarageBottomView;
class GarageUI;

// The garage's interface: the bottom bar, the upper tabs, the money labels, the pause popup and
// the settings panel, with every control wired to the screen's components.
struct GarageScreen {
    GarageBottomView* bottomView = nullptr;
    GarageUI* garageUi = nullptr;
};

// Sprite names of the item and tab looks.
inline constexpr const char* kOrangeButtonSprite = "garage_button_orange";
inline constexpr const char* kGrayButtonSprite = "garage_button_gray";
inline constexpr const char* kBlueButtonSprite = "garage_button_blue";

// Builds the screen for the trucks (in roster order) and every trailer key.
GarageScreen BuildGarageScreen(const std::vector<std::string>& vehicleKeys,
                               const std::vector<std::string>& trailerKeys);

// The text of an item button: "Mimas"; "Timber\nhitch single" for "trailer_timber_hitch_single".
std::string GarageItemCaption(const std::string& key);
