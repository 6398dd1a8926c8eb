#pragma once
#include <map>
#include <utility>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/runtime/Component.h"
#include "tutorial/TutorialStep.h"

class AudioSource;
class Scene;
class TutorialController;

// The tutorial's sequencer, on the persistent application object: keeps the current step,
// advances it on TutorialNext, shows each step through the tutorial controller of the loaded
// scene when that is the step's scene, stores a resume index at the quick-save steps, logs the
// steps' analytics events, plays each step's sound and marks the tutorial complete at the step
// named "tutorial_complete".
//
// Faults of the data or the save are not fatal: a stored step outside the script is moved to the
// nearest step with a warning, and a scene without a controller leaves the tutorial alone there
// with a warning. No step is ever read past the end of the script.
// Main thread only; TutorialNext may come from inside another event's listeners and advances the
// step before that raise goes on.
class TutorialManager : public Component {
public:
    // Authored: the whole script (data/tutorial.json).
    std::vector<TutorialStep> _steps;
    // Taken from the manager's own object at Start.
    AudioSource* _audioSource = nullptr;

    // The current step index; 0 without a manager.
    static int StepIndex() { return _stepIndex; }
    // "gm_tutorial_complete" is 1.
    static bool IsComplete();
    // The script of the running manager (empty without one).
    static const std::vector<TutorialStep>& Steps();
    // The last step's sound, for tests (null before any step with a sound was shown).
    const AudioClipPtr& lastSound() const { return lastSound_; }

    static void ResetForTests();

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void PlayNextStep();
    void Restart();
    void OnSceneLoaded(Scene& scene);
    void ShowStep();
    TutorialController* ActiveController() const;
    // The stored resume index, moved into the script with a warning if it lies outside.
    int StoredStep() const;
    AudioClipPtr Sound(const TutorialStep& step);

    static inline int _stepIndex = 0;
    static inline TutorialManager* current_ = nullptr;
    bool subscribed_ = false;
    int sceneListener_ = -1;
    std::map<std::pair<float, float>, AudioClipPtr> sounds_;
    AudioClipPtr lastSound_;
};
