// The trade item templates of the Map scene: small buttons with the resource's icon, its name and
// the labels the popups fill.
#include "content/scenes/MapSceneParts.h"
#include "economy/GameData.h"
#include "map/MapManager.h"
#include "map/ResourceItems.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Resources.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiFactory.h"

namespace MapScene {
namespace {

// Height budget: the name ends 132 + 40 = 172 below the top, and the upper of two lines ends 58 +
// 38 = 96 above the bottom, which leaves 2 of the 270 units between them.
constexpr Vector2 kItemSize{230.0f, 270.0f};

// Tint for the icon. The switch has no default, so a resource without a case ends at the white
// below, which leaves the sprite's colours unchanged.
Color ResourceColor(ResourceType type) {
    switch (type) {
        case ResourceType::Coal:
            return Color::Rgba32(60, 60, 66);
        case ResourceType::Iron:
            return Color::Rgba32(149, 165, 166);
        case ResourceType::Logs:
            return Color::Rgba32(139, 94, 52);
        case ResourceType::Ore:
            return Color::Rgba32(176, 96, 64);
        case ResourceType::Planks:
            return Color::Rgba32(222, 184, 135);
    }
    return Color::White();
}

// A sprite named in the game data wins; a missing entry or an empty name falls back to "resource_"
// plus the lower-case type name.
std::string IconSprite(ResourceType type) {
    if (const ResourceGameData* r = GameData::resources.Find(type); r && !r->sprite.empty()) return r->sprite;
    return "resource_" + EnumLowerName(type);
}

// The item's face: background (the tap area), icon and the resource's name. Returns the button.
Button* MakeFace(GameObject& root, ResourceType type, Color background) {
    auto* rt = root.AddComponent<RectTransform>();
    rt->SetSizeDelta(kItemSize);
    auto* image = root.AddComponent<Image>();
    image->SetColor(background);
    auto* button = root.AddComponent<Button>();
    Image* icon = UiFactory::Image(&root, "icon", IconSprite(type), ResourceColor(type));
    // The icon must not catch the pointer, so that a tap on it lands on the root's background
    // image, beside the Button.
    icon->SetRaycastTarget(false);
    UiFactory::Place(icon, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -18}, {110, 110});
    Label* title = UiFactory::Label(&root, "nameText", EnumName(type), 30);
    UiFactory::Place(title, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -132}, {220, 40});
    return button;
}

// Adds an empty text line whose lower edge sits `y` above the bottom of the item. `spriteSet`
// names the sprite asset for the label; callers pass "" for plain text.
Label* MakeLine(GameObject& root, const std::string& name, float y, const std::string& spriteSet) {
    Label* label = UiFactory::Label(&root, name, "", 30);
    UiFactory::Place(label, {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, y}, {220, 38});
    label->SetSpriteAsset(spriteSet);
    return label;
}

// `path` has to be the one the template is registered under, since the item keeps it as its record
// of where it came from.
template <class Item>
Item* AddItem(GameObject& root, ResourceType type, const std::string& path) {
    auto* item = root.AddComponent<Item>();
    item->name = EnumLowerName(type);
    item->_templatePath = path;
    return item;
}

}  // namespace

// These path functions are the shared key between registering a template and instantiating it.
// Building the string anywhere else risks the two sides drifting apart.
std::string PurchaseItemPath(ResourceType type) {
    return "App/Prefabs/Map/PurchaseItems/" + EnumLowerName(type);
}
std::string ImportItemPath(ResourceType type) {
    return "App/Prefabs/Map/ImportItems/" + EnumLowerName(type);
}
std::string ExportItemPath(ResourceType type) {
    return "App/Prefabs/Map/ExportItems/" + EnumLowerName(type);
}
std::string SellItemPath(ResourceType type) {
    return "App/Prefabs/Map/SellItems/" + EnumLowerName(type);
}

// Has to run before AddTemplates, which instantiates by these paths. Looping over the enum's
// member list gives a new resource its four templates without a change here.
void RegisterItemTemplates() {
    for (const auto& member : EnumMembers<ResourceType>::list) {
        const ResourceType type = member.value;
        // `type` is captured by copy because the builder is handed to Resources, while the loop
        // variable ends with its iteration.
        Resources::RegisterTemplate(PurchaseItemPath(type), [type](GameObject& root) {
            Button* button = MakeFace(root, type, Color::Rgba32(52, 73, 94));
            auto* item = AddItem<ResourcePurchaseItem>(root, type, PurchaseItemPath(type));
            item->amountText = MakeLine(root, "amountText", 58, "storage");
            item->priceText = MakeLine(root, "priceText", 14, "coin");
            // The item is both the listener's owner and its raw capture; it sits on the same root
            // object as the button.
            button->onClick.AddListener(item, [item] { item->Purchase(); });
        });
        Resources::RegisterTemplate(ImportItemPath(type), [type](GameObject& root) {
            Button* button = MakeFace(root, type, Color::Rgba32(52, 73, 94));
            auto* item = AddItem<ResourceImportItem>(root, type, ImportItemPath(type));
            item->amountText = MakeLine(root, "amountText", 24, "storage");
            button->onClick.AddListener(item, [item] { item->Import(); });
        });
        Resources::RegisterTemplate(ExportItemPath(type), [type](GameObject& root) {
            Button* button = MakeFace(root, type, Color::Rgba32(52, 94, 73));
            auto* item = AddItem<ResourceExportItem>(root, type, ExportItemPath(type));
            // The text is fixed, so the label is not stored in the item as the amount and price
            // labels are.
            MakeLine(root, "loadText", 24, "")->SetText("LOAD");
            button->onClick.AddListener(item, [item] { item->Export(); });
        });
        Resources::RegisterTemplate(SellItemPath(type), [type](GameObject& root) {
            Button* button = MakeFace(root, type, Color::Rgba32(94, 73, 52));
            auto* item = AddItem<ResourceSellItem>(root, type, SellItemPath(type));
            item->priceText = MakeLine(root, "priceText", 24, "coin");
            button->onClick.AddListener(item, [item] { item->Sell(); });
        });
    }
}

// Creates the purchase, import and export items under `holder` and appends their components to the
// manager's lists. Nothing is cleared first, so a second call would add a second set. Sell items
// are not placed here.
void AddTemplates(MapManager* manager, GameObject* holder) {
    auto make = [holder](const std::string& path, ResourceType type) {
        GameObject* o = Resources::Instantiate(path, Vector3(0.0f), math::Identity(), holder);
        // Replaces the instance's name with the plain resource name; the same name therefore
        // occurs once per kind of item under `holder`.
        if (o) o->SetName(EnumLowerName(type));
        return o;
    };
    for (const auto& member : EnumMembers<ResourceType>::list) {
        const ResourceType type = member.value;
        // A path that yields no object is skipped, so a position in these lists need not match the
        // position in the enum.
        if (GameObject* o = make(PurchaseItemPath(type), type))
            manager->_purchaseItems.push_back(o->GetComponent<ResourcePurchaseItem>());
        if (GameObject* o = make(ImportItemPath(type), type))
            manager->_importItems.push_back(o->GetComponent<ResourceImportItem>());
        if (GameObject* o = make(ExportItemPath(type), type))
            manager->_exportItems.push_back(o->GetComponent<ResourceExportItem>());
    }
}

}  // namespace MapScene
