#include "content/scenes/Scenes.h"
#include "core/ApplicationManager.h"
#include "platform/runtime/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Color.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiFactory.h"

// The loading bay itself (crane, automatic loading, zones) is not built yet. Until it is, the
// scene tells the player so and leads back to the map, rather than leaving an empty screen with
// no way out. The pending action and resource stay stored for when the bay exists.
void RegisterLocationScene(const ContentOptions&) {
    SceneManager::Register("Location", [](Scene&) {
        GameObject* canvas = UiFactory::Canvas("LocationCanvas");
        Image* panel = UiFactory::Image(canvas, "LocationUnavailablePanel", {}, Color::Rgba32(30, 36, 46));
        UiFactory::Place(panel, {0, 0}, {1, 1}, {0, 0}, {0, 0});
        Label* text = UiFactory::Label(canvas, "messageText", "The loading bay is still under construction.", 56);
        UiFactory::Place(text, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 80}, {1400, 120});
        text->SetAlignment(Label::Alignment::Center);
        Button* back = UiFactory::Button(canvas, "BackToMap", "Back to the map");
        UiFactory::Place(back, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -80}, {520, 110});
        back->GetComponent<Image>()->SetColor(Color::Rgba32(39, 174, 96));
        back->onClick.AddListener([] { ApplicationManager::LoadScene("Map", false); });
    });
}
