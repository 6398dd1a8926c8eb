#pragma once
#include <string>

#include "core/ui/InterfaceElement.h"
#include "platform/runtime/Routine.h"

class Label;

// A tutorial text panel that types its text out. The label's authored text is the step's full
// text; Open() clears the label and writes it back one visible character at a time on scaled game
// time (0.025 s after each character, 0.5 s after "." and "!"), with rich-text tags appended whole
// and at once, so markup never takes a typing step of its own. The first press of the continue
// button completes the text; the next closes the panel and advances the tutorial (TutorialNext).
class TutorialPopup : public Tarnwick::UI::InterfaceElement {
public:
    static constexpr float kShortWait = 0.025f;
    static constexpr float kLongWait = 0.5f;

    using InterfaceElement::Open;
    // Shows the panel and starts typing the full text from the beginning.
    void Open() override;
    // While typing: shows the whole text at once. Otherwise: closes and raises TutorialNext.
    void Continue();

    bool isAnimationActive() const { return _isAnimationActive; }
    const std::string& finalText() const { return _finalText; }

    // Authored: the popup's label; its text when the component wakes is the full text.
    Label* _descriptionText = nullptr;

protected:
    void Awake() override;
    // Hidden by other means than Continue (a scene switch, HidePopup): the typing routine has
    // stopped with the object, so the popup no longer counts as typing.
    void OnDisable() override;

private:
    Routine Type();

    std::string _finalText;
    bool _isAnimationActive = false;
    // The running typing routine: a second Open() replaces it instead of typing twice over.
    RoutineHandle _typing;
};
