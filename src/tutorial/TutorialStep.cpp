/*
 * Maps scene and pointer gesture values to fixed strings, keeping no state.
 */
#include "tutorial/TutorialStep.h"

const char* StepSceneName(StepScene scene) {
    switch (scene) {
        case StepScene::Garage:
            return "Garage";
        case StepScene::Map:
            return "Map";
        case StepScene::World:
            return "World";
        case StepScene::Location:
            return "Location";
    }
    // Reached only by a value outside the enum; without a default case, compilers that check enum
    // switches can warn about an unnamed scene.
    return "";
}

const char* PointerGestureName(PointerGesture gesture) {
    switch (gesture) {
        case PointerGesture::Tap:
            return "tap";
        case PointerGesture::Slide:
            return "slide";
        case PointerGesture::Drive:
            return "drive";
        case PointerGesture::Wait:
            return "wait";
    }
    return "";
}
