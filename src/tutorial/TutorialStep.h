#pragma once
#include <cstdint>
#include <string>
#include <vector>

// One step of the tutorial, as read from data/tutorial.json. The sequencer (TutorialManager)
// walks these in order; each scene's TutorialController shows the popups and pointers of the
// steps of its scene; the autoplay bot reads the pointer of an action step to know what to do.

// The value names equal the names of the scenes they stand for.
enum class StepScene { Garage = 0, Map = 1, World = 2, Location = 3 };

enum class StepType { Popup = 0, Action = 1 };

// What an action step asks the player to do with the control its pointer points at.
enum class PointerGesture {
    Tap,    // tap the target control
    Slide,  // move the target slider to at least `value` ("all": the cargo on the trailers)
    Drive,  // drive the truck (the World trip, into or out of the loading area); no control
    Wait,   // nothing to press: the game finishes the step itself (a loading sequence running)
};

struct TutorialPointer {
    // The control name or path (docs/DESIGN.md, "The program") the pointer points at; empty
    // for Drive and Wait steps, which show a pointer at a screen place instead.
    std::string target;
    PointerGesture gesture = PointerGesture::Tap;
    // Slide: the value the step wants; a negative value means "the whole cargo amount".
    float value = 0.0f;
    // Further controls usable during the step besides the target (the step's `buttons`).
    std::vector<std::string> allow;
};

// Where a popup step's panel stands on the screen, chosen so it leaves the control of the next
// action step uncovered.
enum class PopupPlace { Top, Middle, Bottom };

struct TutorialStep {
    int index = 0;  // its position in the script, 0-based; the file lists them in order
    StepScene scene = StepScene::Garage;
    StepType type = StepType::Popup;
    bool quickSave = false;
    int32_t saveIndex = 0;  // 0: this step's own index; later only past the rest of a bay visit
    bool swapButtons = false;
    std::string eventName;  // analytics event; "tutorial_complete" marks the last step
    bool sendEventAtStart = false;
    std::string text;                       // popup steps: what the popup types out (rich text)
    PopupPlace place = PopupPlace::Middle;  // popup steps
    TutorialPointer pointer;                // action steps
    // The step's short generated sound: a rising or falling pair of tones (Hz); 0 means none.
    float soundFrom = 0.0f;
    float soundTo = 0.0f;
};

const char* StepSceneName(StepScene scene);
const char* PointerGestureName(PointerGesture gesture);
