#include "tutorial/TutorialPopup.h"

#include "core/events/GameEvents.h"
#include "platform/ui/Label.h"

void TutorialPopup::Awake() {
    if (_descriptionText) _finalText = _descriptionText->text();
}

void TutorialPopup::OnDisable() {
    _isAnimationActive = false;
}

void TutorialPopup::Open() {
    InterfaceElement::Open();
    // Reopening while the previous typing still runs starts over rather than interleaving two.
    StopRoutine(_typing);
    _typing = StartRoutine(Type());
}

Routine TutorialPopup::Type() {
    // Game time: the typing stands still while the game is paused.
    const WaitForSeconds shortWait(kShortWait);
    const WaitForSeconds longWait(kLongWait);
    std::string tag;
    bool inTag = false;
    if (_descriptionText) _descriptionText->SetText({});
    _isAnimationActive = true;
    // A copy: the walk must not see a text that changes under it.
    const std::string text = _finalText;
    for (const char c : text) {
        // Continue() has shown the whole text: write nothing more.
        if (!_isAnimationActive) break;
        if (c == '<') {
            inTag = true;
            tag += c;
        } else if (c == '>') {
            inTag = false;
            tag += c;
            if (_descriptionText) _descriptionText->SetText(_descriptionText->text() + tag);
            tag.clear();
        } else if (inTag) {
            tag += c;
        } else {
            if (_descriptionText) _descriptionText->SetText(_descriptionText->text() + c);
            co_await (c == '.' || c == '!' ? longWait : shortWait);
        }
    }
    _isAnimationActive = false;
}

void TutorialPopup::Continue() {
    if (_isAnimationActive) {
        _isAnimationActive = false;
        if (_descriptionText) _descriptionText->SetText(_finalText);
        return;
    }
    Close();
    if (GameEvents::current) GameEvents::current->TutorialNext();
}
