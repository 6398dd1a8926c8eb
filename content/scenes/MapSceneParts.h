#pragma once
// Builders of the Map scene's parts, shared by MapScene.cpp and its helpers.
#include <string>
#include <vector>

#include "core/GameTypes.h"
#include "platform/runtime/Math.h"
#include "platform/ui/Color.h"

class Button;
class GameObject;
class Label;
class MapBuildingPopup;
class MapFactoryPopup;
class MapGaragePopup;
class MapManager;
class MapMarketPopup;
class MapSourcePopup;
class MapTeleportPopup;
class RectTransform;

namespace MapScene {

// Item templates: one of each kind per resource type, registered once per content registration.
std::string PurchaseItemPath(ResourceType type);
std::string ImportItemPath(ResourceType type);
std::string ExportItemPath(ResourceType type);
std::string SellItemPath(ResourceType type);
void RegisterItemTemplates();

// Makes the hidden template objects the MapManager indexes, under `holder` (kept inactive).
void AddTemplates(MapManager* manager, GameObject* holder);

// A popup's frame: a full-screen object named after the popup class with a dimmer that takes
// every tap outside the panel, the panel, the title label and the close button ("Close").
struct PopupFrame {
    GameObject* root = nullptr;
    GameObject* panel = nullptr;
    Label* header = nullptr;
    Button* close = nullptr;
};
PopupFrame MakePopupFrame(GameObject* canvas, const std::string& name, Vector2 panelSize,
                          const std::string& title);

// A button with a caption, placed inside `parent` (anchored at its centre).
Button* MakeButton(GameObject* parent, const std::string& name, const std::string& caption, Vector2 position,
                   Vector2 size, Color color);
Label* MakeLabel(GameObject* parent, const std::string& name, const std::string& text, Vector2 position,
                 Vector2 size, float fontSize);
// An empty container for item copies, anchored at the panel's centre.
GameObject* MakeContainer(GameObject* parent, const std::string& name, Vector2 position, Vector2 size);

struct Popups {
    MapSourcePopup* source = nullptr;
    MapFactoryPopup* factory = nullptr;
    MapBuildingPopup* building = nullptr;
    MapMarketPopup* market = nullptr;
    MapTeleportPopup* teleport = nullptr;
    MapGaragePopup* garage = nullptr;
};
// Builds the six popups, closed, on `canvas`.
Popups BuildPopups(GameObject* canvas);

inline constexpr Color kPanelColor = Color::Rgba32(34, 40, 52);
inline constexpr Color kDriveColor = Color::Rgba32(39, 174, 96);
inline constexpr Color kUpgradeColor = Color::Rgba32(41, 128, 185);
inline constexpr Color kAdsColor = Color::Rgba32(230, 126, 34);
inline constexpr Color kNeutralColor = Color::Rgba32(84, 94, 112);

}  // namespace MapScene
