/*
 * Registers the "Loading" scene and gives the generated backgrounds to the sprite side before the
 * scene can be built. The scene's builder lays out a full-canvas background, a progress bar, a
 * percentage and a caption, then hands them to one LoadingUI, which holds the state from there on.
 */
#include "content/art/LoadingBackgrounds.h"
#include "content/scenes/Scenes.h"
#include "core/LoadingUI.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/SceneManager.h"
#include "platform/ui/Color.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiFactory.h"

// Names of the generated pictures the transition screen picks its background from.
const std::vector<std::string>& LoadingBackgrounds() {
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid.
    static const std::vector<std::string> names{"loading_background_0", "loading_background_1"};
    return names;
}

void RegisterLoadingScene(const ContentOptions&) {
    RegisterLoadingBackgrounds();
    SceneManager::Register("Loading", [](Scene&) {
        GameObject* canvas = UiFactory::Canvas("LoadingCanvas", 10);
        Image* background = UiFactory::Image(canvas, "backgroundImage");
        UiFactory::Place(background, {0, 0}, {1, 1}, {0, 0}, {0, 0});

        Image* barFrame = UiFactory::Image(canvas, "loadingBar", {}, Color::Rgba32(20, 24, 30, 200));
        UiFactory::Place(barFrame, {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 140}, {1200, 44});
        Image* fill = UiFactory::Image(barFrame->gameObject(), "fillImage", {}, Color::Rgba32(241, 196, 15));
        // Eight pixels less than the frame each way, 1192 by 36, which leaves the dark frame
        // showing.
        UiFactory::Place(fill, {0, 0}, {1, 1}, {0, 0}, {-8, -8});
        fill->SetFillMethod(Image::FillMethod::Horizontal);
        // An empty bar, to agree with the "0%" label below.
        fill->SetFillAmount(0.0f);

        Label* percent = UiFactory::Label(canvas, "percentText", "0%", 40);
        UiFactory::Place(percent, {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 80}, {400, 50});
        percent->SetAlignment(Label::Alignment::Center);
        Label* caption = UiFactory::Label(canvas, "loadingText", "Loading.", 56);
        UiFactory::Place(caption, {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 200}, {600, 70});
        caption->SetAlignment(Label::Alignment::Center);

        auto* ui = canvas->AddComponent<LoadingUI>();
        ui->_backgroundImage = background;
        ui->_backgroundImages = LoadingBackgrounds();
        ui->_fillImage = fill;
        ui->_percentText = percent;
        ui->_loadingText = caption;
    });
}
