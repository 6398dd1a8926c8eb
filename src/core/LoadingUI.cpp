#include "core/LoadingUI.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "core/ApplicationManager.h"
#include "platform/runtime/SceneManager.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

std::string LoadingUI::FormatPercent(float fill) {
    fill = std::clamp(fill, 0.0f, 1.0f);
    return std::to_string(std::lround(fill * 100.0f)) + "%";
}

float LoadingUI::FillFor(float progress) { return std::clamp(progress / 0.9f, 0.0f, 1.0f); }

void LoadingUI::Start() {
    StartRoutine(Loading());
    StartRoutine(LoadingText());
}

Routine LoadingUI::Loading() {
    if (_backgroundImage && !_backgroundImages.empty()) {
        static std::mt19937 random{std::random_device{}()};
        std::uniform_int_distribution<size_t> pick(0, _backgroundImages.size() - 1);
        _backgroundImage->SetSprite(_backgroundImages[pick(random)]);
    }
    // The next scene is built at the end of this frame and waits, held, while the countdown runs:
    // the renderer packs its sprites and prepares its programs meanwhile, so the frame that
    // activates it after the countdown does little more than start its components.
    auto load = SceneManager::LoadSceneAsync(ApplicationManager::nextSceneName);
    load->SetAllowSceneActivation(false);
    co_await _countdown;
    if (ApplicationManager::showAdWhileLoading) co_await _countdown;
    load->SetAllowSceneActivation(true);
    while (!load->isDone()) {
        const float fill = FillFor(load->progress());
        if (_fillImage) _fillImage->SetFillAmount(fill);
        if (_percentText) _percentText->SetText(FormatPercent(fill));
        co_await NextFrame{};
    }
}

void LoadingUI::StepCaption(std::string& text, int& dots) {
    if (dots < 3) {
        text += ".";
        ++dots;
    } else {
        text.erase(text.size() - 3);
        dots = 0;
    }
}

Routine LoadingUI::LoadingText() {
    std::string text = "Loading.";
    int dots = 1;
    while (true) {
        if (_loadingText) _loadingText->SetText(text);
        co_await _countdown;
        StepCaption(text, dots);
    }
}
