/*
 * Runs the tutorial as one static step index moving through the authored script. TutorialNext
 * raises the index, stores a resume point where the step asks for it and shows the new step; a
 * scene load shows the current step again. Showing goes through the controller found in the active
 * scene and does nothing while another scene is up, so a step can wait for its scene. The
 * completion flag in the key-value store ends this: once set, neither advancing nor showing has an
 * effect.
 */
#include "tutorial/TutorialManager.h"

#include <algorithm>
#include <cstring>

#include "core/Log.h"
#include "core/events/GameEvents.h"
#include "platform/audio/AudioSource.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Scene.h"
#include "platform/runtime/SceneManager.h"
#include "platform/store/KeyValueStore.h"
#include "save/PlayerData.h"
#include "services/Analytics.h"
#include "tutorial/TutorialController.h"

namespace {

constexpr const char* kStepKey = "gm_tutorial_step";
constexpr const char* kCompleteKey = "gm_tutorial_complete";
// What the skip rule stores: a resume index past any tutorial, for a player who already owns the
// first truck when the tutorial first starts (an install that had played before it existed).
constexpr int kSkippedStep = 124;
constexpr float kToneSeconds = 0.12f;

// The 16-bit samples of a WAV file made by AudioClip (one "data" chunk).
std::vector<int16_t> Samples(const AudioClip& clip) {
    const std::vector<uint8_t>& wav = clip.wav();
    // The chunks start after the 12-byte file header, and each has an 8-byte header of its own,
    // which must fit before it is read.
    for (size_t at = 12; at + 8 <= wav.size();) {
        uint32_t size = 0;
        std::memcpy(&size, &wav[at + 4], 4);
        if (std::memcmp(&wav[at], "data", 4) == 0) {
            // The stated size is cut to the bytes really there, so a short file yields fewer
            // samples instead of a read past the end.
            const size_t end = std::min(wav.size(), at + 8 + static_cast<size_t>(size));
            std::vector<int16_t> out((end - at - 8) / 2);
            std::memcpy(out.data(), &wav[at + 8], out.size() * 2);
            return out;
        }
        // Chunks are padded to an even length: one of 5 bytes takes 8 + 5 + 1 = 14.
        at += 8 + size + (size & 1);
    }
    return {};
}

}  // namespace

bool TutorialManager::IsComplete() {
    return KeyValueStore::HasCurrent() && KeyValueStore::Current().GetInt(kCompleteKey, 0) == 1;
}

const std::vector<TutorialStep>& TutorialManager::Steps() {
    static const std::vector<TutorialStep> none;
    return current_ ? current_->_steps : none;
}

void TutorialManager::ResetForTests() {
    _stepIndex = 0;
    current_ = nullptr;
}

void TutorialManager::Awake() {
    current_ = this;
}

void TutorialManager::OnDestroy() {
    // A newer manager may have taken the place already; its pointer must survive the old one's
    // destruction.
    if (current_ == this) current_ = nullptr;
}

void TutorialManager::OnEnable() {
    if (IsComplete() || !GameEvents::current) return;
    GameEvents::current->OnTutorialNext.Subscribe(this, &TutorialManager::PlayNextStep);
    GameEvents::current->OnTutorialRestart.Subscribe(this, &TutorialManager::Restart);
    sceneListener_ = SceneManager::AddSceneLoadedListener([this](Scene& scene) { OnSceneLoaded(scene); });
    subscribed_ = true;
}

void TutorialManager::OnDisable() {
    // Tests the flag and not IsComplete(), since the tutorial may have finished after OnEnable
    // subscribed.
    if (!subscribed_) return;
    if (GameEvents::current) {
        GameEvents::current->OnTutorialNext.Unsubscribe(this, &TutorialManager::PlayNextStep);
        GameEvents::current->OnTutorialRestart.Unsubscribe(this, &TutorialManager::Restart);
    }
    SceneManager::RemoveSceneLoadedListener(sceneListener_);
    sceneListener_ = -1;
    subscribed_ = false;
}

void TutorialManager::Start() {
    KeyValueStore& store = KeyValueStore::Current();
    VehicleData* mimas = PlayerData::vehicles.Find("mimas");
    // A stored step of 0, also the default for a missing key, means no resume point was saved yet.
    // A player who owns the truck but has a later step stored is in the middle of the tutorial and
    // carries on.
    if (mimas && mimas->IsPurchased() && store.GetInt(kStepKey, 0) == 0) {
        store.SetInt(kCompleteKey, 1);
        store.SetInt(kStepKey, kSkippedStep);
        if (GameEvents::current) GameEvents::current->TutorialComplete();
    }
    // Must come after the skip rule: with the completion flag set, the stored 124 is clamped
    // without a warning.
    _stepIndex = StoredStep();
    _audioSource = GetComponent<AudioSource>();
}

int TutorialManager::StoredStep() const {
    const int stored = KeyValueStore::Current().GetInt(kStepKey, 0);
    if (_steps.empty()) return 0;
    const int last = static_cast<int>(_steps.size()) - 1;
    // With 90 steps the range is 0 to 89, so a stored 95 becomes 89 and a stored -3 becomes 0.
    const int step = std::clamp(stored, 0, last);
    // A finished tutorial keeps 124 (the skip rule's mark) without a word.
    if (step != stored && !IsComplete())
        Tarnwick::Log::Warning("Stored tutorial step " + std::to_string(stored) +
                               " lies outside the script (0 to " + std::to_string(last) +
                               "); going on at step " + std::to_string(step));
    return step;
}

void TutorialManager::PlayNextStep() {
    if (IsComplete() || _steps.empty()) return;
    const TutorialStep& step = _steps[_stepIndex];
    // An event not marked for the start is logged when its step is left, so this has to run before
    // the index moves.
    if (!step.eventName.empty() && !step.sendEventAtStart) Analytics::Log(step.eventName);
    if (_stepIndex + 1 >= static_cast<int>(_steps.size())) {
        Tarnwick::Log::Warning("The tutorial advanced past its last step " + std::to_string(_stepIndex));
        return;
    }
    ++_stepIndex;
    const TutorialStep& next = _steps[_stepIndex];
    // The save happens on entering the step. A saveIndex of 0 stands for the step's own index:
    // step 12 without one stores 12, with saveIndex 11 it stores 11.
    if (next.quickSave)
        KeyValueStore::Current().SetInt(kStepKey, next.saveIndex != 0 ? next.saveIndex : _stepIndex);
    ShowStep();
}

void TutorialManager::Restart() {
    // Goes back to the last saved step without showing it; the next scene load does that.
    _stepIndex = StoredStep();
}

void TutorialManager::OnSceneLoaded(Scene&) {
    ShowStep();
}

TutorialController* TutorialManager::ActiveController() const {
    return SceneManager::FindObjectOfType<TutorialController>();
}

void TutorialManager::ShowStep() {
    if (IsComplete() || _steps.empty()) return;
    const TutorialStep& step = _steps[_stepIndex];
    Scene* scene = SceneManager::activeScene();
    if (!scene || scene->name() != StepSceneName(step.scene)) return;
    TutorialController* controller = ActiveController();
    if (!controller) {
        Tarnwick::Log::Warning(std::string("No tutorial controller in the scene ") + scene->name() +
                               "; tutorial step " + std::to_string(_stepIndex) + " is not shown");
        return;
    }
    // Gives back the previous step's buttons first. Locking takes only usable buttons, so the new
    // lock must start from the unlocked state.
    controller->EnableButtons();
    if (step.type == StepType::Action) {
        if (step.swapButtons)
            controller->DisableButtonsSwapped();
        else
            controller->DisableButtons();
        controller->ShowPointer(_stepIndex);
    } else {
        controller->ShowPopup(_stepIndex);
    }
    // Popups are left alone here, because they close themselves when the player continues.
    if (_stepIndex != 0 && _steps[_stepIndex - 1].type == StepType::Action)
        controller->HidePointer(_stepIndex - 1);
    if (!step.eventName.empty() && step.sendEventAtStart) Analytics::Log(step.eventName);
    if (_audioSource) {
        if (_audioSource->isPlaying()) _audioSource->Stop();
        if (AudioClipPtr sound = Sound(step)) {
            _audioSource->SetClip(sound);
            _audioSource->Play();
        }
    }
    // Completion is stored when the last step is shown, not when it is left, and the flag is set
    // before the event so that listeners asking IsComplete() get true.
    if (step.eventName == "tutorial_complete") {
        KeyValueStore::Current().SetInt(kCompleteKey, 1);
        if (GameEvents::current) GameEvents::current->TutorialComplete();
    }
}

AudioClipPtr TutorialManager::Sound(const TutorialStep& step) {
    if (step.soundFrom <= 0.0f || step.soundTo <= 0.0f) return nullptr;
    // Clips are built once for each exact pair of tones. The clip name cuts them to whole numbers,
    // so 440.2 and 440.7 share a name but not an entry.
    const auto key = std::make_pair(step.soundFrom, step.soundTo);
    auto it = sounds_.find(key);
    if (it == sounds_.end()) {
        // Two short tones one after the other: a rise or a fall.
        std::vector<int16_t> samples = Samples(*AudioClip::Tone(step.soundFrom, kToneSeconds, 0.3f));
        const std::vector<int16_t> second = Samples(*AudioClip::Tone(step.soundTo, kToneSeconds, 0.3f));
        samples.insert(samples.end(), second.begin(), second.end());
        auto clip =
            std::make_shared<AudioClip>("tutorial_" + std::to_string(static_cast<int>(step.soundFrom)) + "_" +
                                            std::to_string(static_cast<int>(step.soundTo)),
                                        AudioClip::EncodeWav(samples, 1, 44100), 2 * kToneSeconds);
        it = sounds_.emplace(key, std::move(clip)).first;
    }
    lastSound_ = it->second;
    return it->second;
}
