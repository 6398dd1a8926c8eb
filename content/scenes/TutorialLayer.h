#pragma once
#include <string>
#include <vector>

#include "platform/runtime/GameObject.h"
#include "tutorial/TutorialController.h"
#include "tutorial/TutorialStep.h"

// The sort order of the tutorial's canvas: above every screen and popup of a play scene (the map's
// store is 20), below the debug console (1000).
inline constexpr int kTutorialSortOrder = 50;

// Fills a scene's tutorial controller from the running script (TutorialManager::Steps()): one
// popup for each popup step of `scene` and one pointer for each action step, on `canvas`.
// A tap or slide pointer follows its target control; a drive pointer points at the gas pedal;
// a wait pointer stands at the top of the screen, where the loading's progress shows.
void FillTutorialLayer(GameObject* canvas, StepScene scene, TutorialController* controller);

// The tutorial layer of a play scene: the canvas "TutorialCanvas" holding the scene's controller
// `Logic`, with the buttons that stay usable in every action step of the scene.
template <class Logic>
Logic* BuildTutorialLayer(StepScene scene, std::vector<std::string> ignoreButtons);

GameObject* TutorialCanvas();

template <class Logic>
Logic* BuildTutorialLayer(StepScene scene, std::vector<std::string> ignoreButtons) {
    GameObject* canvas = TutorialCanvas();
    auto* logic = canvas->AddComponent<Logic>();
    logic->_ignoreButtons = std::move(ignoreButtons);
    FillTutorialLayer(canvas, scene, logic);
    return logic;
}
