#include "bot/AutoPlayer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/Log.h"
#include "economy/GameData.h"
#include "garage/VehicleManager.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Scene.h"
#include "platform/runtime/SceneManager.h"
#include "platform/runtime/Time.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiControl.h"
#include "platform/ui/UiFind.h"
#include "platform/ui/UiInput.h"
#include "platform/ui/UiPress.h"
#include "platform/ui/UiScreen.h"
#include "save/PlayerData.h"
#include "tutorial/TutorialManager.h"
#include "tutorial/TutorialPopup.h"

namespace {

// How long a player would wait for each kind of thing before calling the game stuck (seconds).
constexpr double kControlPatience = 30.0;
constexpr double kScenePatience = 90.0;
constexpr double kTripPatience = 300.0;  // the longest trip is about a minute
constexpr double kStillReset = 45.0;     // a truck standing this long on a trip is reset
constexpr float kStillRadius = 2.0f;     // metres it must move to count as moving
constexpr double kBayPatience = 150.0;   // the bay's driver parks within seconds
constexpr double kStockPoll = 5.0;       // a wait for stock looks again this often
constexpr int kMaxRecoveries = 3;        // bays left through the pause menu in a row
constexpr double kIdlePatience = 900.0;  // stock regrows in seconds: this long is a dead end

const char* kTeleportDrive = "MapTeleportPopup/Drive";
const std::vector<std::string> kMapPopups = {"MapSourcePopup", "MapFactoryPopup", "MapBuildingPopup",
                                             "MapMarketPopup", "MapGaragePopup",  "MapTeleportPopup"};

std::string ActiveSceneName() {
    Scene* s = SceneManager::activeScene();
    return s && !SceneManager::hasPendingLoad() ? s->name() : std::string();
}

Slider* FindSlider(const std::string& name) {
    GameObject* o = UiFind::Control(name);
    return o ? o->GetComponent<Slider>() : nullptr;
}

}  // namespace

AutoPlayer::AutoPlayer() = default;

AutoPlayer::~AutoPlayer() {
    Detach();
}

void AutoPlayer::Attach() {
    if (hook_) return;
    hook_ = Runtime::Get().AddHook(Runtime::Phase::EndOfFrame, [this] { Step(); });
}

void AutoPlayer::Detach() {
    if (dragging_) UiInput::Current().PointerUp(dragId_, dragFrom_ + dragBy_);
    dragging_ = false;
    if (hook_) Runtime::Get().RemoveHook(hook_);
    hook_ = 0;
}

double AutoPlayer::Pause() {
    // 0.25 to 0.65 s, from a fixed sequence so a run is the same every time.
    random_ ^= random_ << 13;
    random_ ^= random_ >> 17;
    random_ ^= random_ << 5;
    return 0.25 + 0.4 * static_cast<double>(random_ % 1000u) / 1000.0;
}

void AutoPlayer::Expect(const std::string& what, double timeout, const std::string& detail) {
    if (want_ != what) {
        want_ = what;
        wantSince_ = clock_;
        return;
    }
    if (clock_ - wantSince_ > timeout)
        Fail("gave up after " + std::to_string(static_cast<int>(timeout)) + " s waiting to " + what +
             (detail.empty() ? "" : " (" + detail + ")"));
}

void AutoPlayer::Acted(const std::string& what, double pause) {
    Tarnwick::Log::Info(what);
    // The same press again and again with nothing else in between changes nothing (a purchase
    // the game refuses, a button that does not answer): a player would stop there too.
    repeats_ = what == lastAct_ ? repeats_ + 1 : 0;
    lastAct_ = what;
    if (repeats_ >= kMaxRepeats) {
        Fail("\"" + what + "\" done " + std::to_string(repeats_ + 1) + " times in a row without effect");
        return;
    }
    want_.clear();
    nextAt_ = clock_ + (pause >= 0.0 ? pause : Pause());
}

void AutoPlayer::Fail(const std::string& why) {
    failed_ = true;
    error_ = "autoplay: " + why;
    Tarnwick::Log::Error(error_);
    Detach();
}

bool AutoPlayer::IsShown(const std::string& name) const {
    return UiFind::Control(name) != nullptr;
}

bool AutoPlayer::TapControl(const std::string& name, const std::string& what, double timeout) {
    std::string problem;
    Vector2 point;
    if (UiPress::Find(name, &point, &problem)) {
        UiPress::TapAt(point);
        Acted(what + ": tap " + name);
        return true;
    }
    // A destination on the map that lies outside the view (or under the top bar): drag it in.
    if (IsShown(name) && ScrollMapTo(name)) {
        // Strokes that never bring it within reach (under a popup) count as waiting too.
        Expect(what, timeout, "the map scrolled to " + name + " and it is still out of reach: " + problem);
        return false;
    }
    Expect(what, timeout, "tap " + name + ": " + problem);
    return false;
}

bool AutoPlayer::ScrollMapTo(const std::string& target) {
    GameObject* view = UiFind::Control("mapView");
    GameObject* object = UiFind::Control(target);
    if (!view || !object) return false;
    bool inside = false;
    for (GameObject* o = object->parent(); o && !inside; o = o->parent()) inside = o == view;
    if (!inside) return false;
    Vector2 from;
    if (!UiPress::Find("mapView", &from, nullptr)) return false;
    const UiRect rect = view->GetComponent<RectTransform>()->screenRect();
    const Vector2 at = object->GetComponent<RectTransform>()->screenRect().center();
    // A finger's stroke stays on the screen: a far destination takes several.
    const Vector2 reach = rect.size() * 0.4f;
    dragBy_ = glm::clamp(rect.center() - at, -reach, reach);
    if (glm::length(dragBy_) < 2.0f * UiInput::kDragThreshold) return false;
    dragFrom_ = glm::clamp(from, rect.min() + reach * 0.25f, rect.max() - reach * 0.25f);
    // Start where the stroke's end stays inside the view.
    dragFrom_ = glm::clamp(dragFrom_, rect.min() - glm::min(dragBy_, Vector2(0.0f)) + 4.0f,
                           rect.max() - glm::max(dragBy_, Vector2(0.0f)) - 4.0f);
    dragId_ = UiInput::Current().NewSyntheticId();
    UiInput::Current().PointerDown(dragId_, dragFrom_);
    dragging_ = true;
    dragStart_ = clock_;
    Tarnwick::Log::Info("drag mapView toward " + target);
    return true;
}

void AutoPlayer::ContinueDrag() {
    const double f = std::min(1.0, (clock_ - dragStart_) / kDragSeconds);
    const Vector2 p = dragFrom_ + dragBy_ * static_cast<float>(f);
    UiInput::Current().PointerMove(dragId_, p);
    if (f >= 1.0) {
        UiInput::Current().PointerUp(dragId_, p);
        dragging_ = false;
        nextAt_ = clock_ + Pause();
    }
}

void AutoPlayer::Step() {
    if (done()) return;
    clock_ += Time::unscaledDeltaTime();
    if (dragging_) {
        ContinueDrag();
        return;
    }
    const std::string scene = ActiveSceneName();
    if (scene != scene_) {
        scene_ = scene;
        sceneSince_ = clock_;
        if (scene == "Location") sequenceStarted_ = false;
        leavingThroughMenu_ = false;
        lastAct_.clear();
        // A new screen: a player looks before tapping.
        nextAt_ = std::max(nextAt_, clock_ + Pause());
    }
    if (clock_ < nextAt_) return;
    if (scene.empty() || scene == "Loading" || scene == "Startup") {
        Expect("see the next scene load", kScenePatience);
        return;
    }
    const bool tutorial = !TutorialManager::IsComplete();
    if (tutorial) {
        tutorialWasRunning_ = true;
        StepTutorial(scene);
        return;
    }
    if (tutorialWasRunning_ && !finalPopupDone_) {
        // The last step completes the tutorial as it is shown; its popup is read and closed.
        const int last = static_cast<int>(TutorialManager::Steps().size()) - 1;
        if (last >= 0 && stepSeen_ != last) {
            stepSeen_ = last;
            Tarnwick::Log::Info("Tutorial step " + std::to_string(last) + " (" +
                                StepSceneName(TutorialManager::Steps().back().scene) + ", last)");
        }
        if (GameObject* o = UiFind::Control("TutorialPopup")) {
            if (auto* popup = o->GetComponent<TutorialPopup>(); popup && !popup->isAnimationActive())
                TakeStepShot(last, scene);
            TapControl("TutorialPopup/Continue", "tutorial step " + std::to_string(last) + ": continue");
            return;
        }
        finalPopupDone_ = true;
    }
    if (tutorialWasRunning_ && stopAfterTutorial_) {
        Tarnwick::Log::Info("The tutorial is complete");
        finished_ = true;
        Detach();
        return;
    }
    StepTrade(scene);
}

// ---- After the tutorial: the trade loop ------------------------------------------------------

void AutoPlayer::StepTrade(const std::string& scene) {
    // Planned where a player decides: on the map or in the garage, never while a sequence or a
    // trip is still changing the cargo.
    if ((!hasLeg_ || leg_.kind == TradePlanner::Leg::Kind::Wait) && (scene == "Map" || scene == "Garage")) {
        const TradePlanner::Snapshot s = TradePlanner::Snapshot::FromSave();
        leg_ = planner_.Next(s);
        hasLeg_ = true;
        if (leg_.Describe() != lastPlan_)
            Tarnwick::Log::Info("Next: " + leg_.Describe() + " (" + std::to_string(s.coins) + " coins)");
        lastPlan_ = leg_.Describe();
    }
    if (scene == "Garage")
        TradeGarage();
    else if (scene == "Map")
        TradeMap();
    else if (scene == "World")
        TradeWorld();
    else if (scene == "Location")
        TradeLocation();
}

void AutoPlayer::TradeGarage() {
    const TradePlanner::Snapshot s = TradePlanner::Snapshot::FromSave();
    if (!s.truckOwned) {
        // The cheapest truck; the roster lists them in the catalog's order, cheapest first.
        const std::string truck = GameData::vehicles.empty() ? "mimas" : GameData::vehicles.At(0).first;
        if (!IsShown(truck) && IsShown("ChangeSection")) {
            TapControl("ChangeSection", "show the trucks");
            return;
        }
        if (VehicleManager::CurrentVehicleKey() != truck) {
            TapControl(truck, "pick the truck " + truck);
            return;
        }
        TapControl("purchaseButton", "buy the truck " + truck);
        return;
    }
    if (!s.trailerOwned) {
        const std::vector<std::string>& trailers = VehicleManager::AvailableTrailers();
        const auto it =
            std::find_if(trailers.begin(), trailers.end(), [](const std::string& k) { return k != "none"; });
        if (it == trailers.end()) {
            Fail("the selected truck takes no trailer");
            return;
        }
        if (!IsShown(*it)) {
            TapControl("ChangeSection", "show the trailers");
            return;
        }
        if (VehicleManager::CurrentTrailerKey() != *it) {
            TapControl(*it, "pick the trailer " + *it);
            return;
        }
        TapControl("purchaseButton", "buy the trailer " + *it);
        return;
    }
    if (leg_.kind == TradePlanner::Leg::Kind::Garage) hasLeg_ = false;
    TapControl("playButton", "drive out of the garage");
}

std::string AutoPlayer::PopupFor(const std::string& place) const {
    if (place == "garage") return "MapGaragePopup";
    if (place == "market") return "MapMarketPopup";
    if (GameData::sources.Contains(place)) return "MapSourcePopup";
    if (FactoryData* f = PlayerData::factories.Find(place); f && f->IsBuilt()) return "MapFactoryPopup";
    return "MapBuildingPopup";
}

void AutoPlayer::OpenAndTap(const std::string& place, const std::string& item, const std::string& what) {
    const std::string popup = PopupFor(place);
    if (IsShown(popup)) {
        TapControl(popup + "/" + item, what);
        return;
    }
    // Another popup in the way: closed as a player would.
    for (const std::string& other : kMapPopups)
        if (other != popup && IsShown(other)) {
            TapControl(other + "/Close", "close " + other);
            return;
        }
    TapControl(place, "open the " + place + "'s popup to " + what);
}

void AutoPlayer::TradeMap() {
    using Kind = TradePlanner::Leg::Kind;
    const std::string position = PlayerData::general.CurrentPosition();
    // The teleport offer only follows our own Drive.
    if (IsShown("MapTeleportPopup")) {
        TapControl(kTeleportDrive, "drive to " + leg_.place);
        return;
    }
    switch (leg_.kind) {
        case Kind::Wait: {
            Expect(leg_.why, kIdlePatience);
            for (const std::string& other : kMapPopups)
                if (IsShown(other)) {
                    TapControl(other + "/Close", "close " + other);
                    return;
                }
            hasLeg_ = false;
            nextAt_ = clock_ + kStockPoll;
            return;
        }
        case Kind::Garage:
            OpenAndTap("garage", "Continue", "go to the garage");
            return;
        case Kind::Build:
            if (IsShown("MapFactoryPopup")) {
                // Built: its popup shows the factory's trade now.
                hasLeg_ = false;
                TapControl("MapFactoryPopup/Close", "close the built " + leg_.place + "'s popup");
                return;
            }
            OpenAndTap(leg_.place, "Build", "build the " + leg_.place);
            return;
        case Kind::Trade:
            if (position != leg_.place)
                OpenAndTap(leg_.place, "Drive", "drive to the " + leg_.place);
            else
                OpenAndTap(leg_.place, EnumLowerName(leg_.resource), leg_.Describe());
            return;
    }
}

void AutoPlayer::TradeWorld() {
    // The autodrive drives; a truck that stops moving gets the game's own reset, and a trip that
    // still does not end is given up through the pause menu (back to the map, where the trip is
    // planned again).
    const double inWorld = clock_ - sceneSince_;
    if (GameObject* truck = SceneManager::Find(PlayerData::general.SelectedVehicle() + "(Clone)")) {
        const Vector3 at = truck->transform().position();
        if (inWorld < 0.5 || glm::length(at - stillAt_) > kStillRadius) {
            stillAt_ = at;
            stillSince_ = clock_;
        } else if (clock_ - stillSince_ > kStillReset) {
            // Standing still this long, out of the driver's own reset: the game's reset control.
            stillSince_ = clock_;
            TapControl("ResetVehicle", "put the truck that stopped moving back on the road");
            return;
        }
    }
    if (inWorld > kTripPatience) {
        LeaveThroughMenu("the trip to the " + PlayerData::general.CurrentDestination() + " did not end");
        return;
    }
    Expect("arrive at the " + PlayerData::general.CurrentDestination(), kTripPatience + 60.0);
}

void AutoPlayer::LeaveThroughMenu(const std::string& why) {
    if (!IsShown("GamePausePopup")) {
        if (!leavingThroughMenu_) {
            if (++recoveries_ > kMaxRecoveries) {
                Fail(why + ", " + std::to_string(kMaxRecoveries) + " times in a row");
                return;
            }
            Tarnwick::Log::Warning(why + ": back to the map through the pause menu");
            leavingThroughMenu_ = true;
        }
        TapControl("Open:GamePausePopup", "pause to leave the " + scene_);
        return;
    }
    TapControl("GamePausePopup/Menu", "leave the " + scene_ + " through the menu");
}

void AutoPlayer::StartSequence() {
    Slider* slider = FindSlider("PointLoadingPopup/slider");
    if (!slider) {
        Expect("see the loading popup's slider", kControlPatience);
        return;
    }
    float wanted = slider->maxValue();
    if (leg_.action == LocationAction::Purchase)
        wanted = static_cast<float>(TradePlanner::PurchaseAmount(TradePlanner::Snapshot::FromSave(), leg_,
                                                                 static_cast<int>(slider->maxValue())));
    if (wanted < 1.0f) {
        // Nothing to load or unload after all (stock gone, no money): leave the bay.
        SequenceStarted();
        hasLeg_ = false;
        TapControl("PointLoadingPopup/Close", "close the loading popup: nothing to " + leg_.Describe());
        return;
    }
    if (std::lround(slider->value()) != std::lround(wanted)) {
        std::string problem;
        if (UiPress::Slide("PointLoadingPopup/slider", wanted, &problem))
            Acted("slide the slider to " + std::to_string(std::lround(wanted)));
        else
            Expect("set the quantity", kControlPatience, problem);
        return;
    }
    if (TapControl("PointLoadingPopup/actionButton", leg_.Describe())) {
        SequenceStarted();
        ++sequences_;
        hasLeg_ = false;  // planned afresh on the map
    }
}

void AutoPlayer::TradeLocation() {
    if (sequenceStarted_) {
        // The sequence runs with the screen hidden; the popup comes back once it is over, is
        // closed, and the bay's driver drives out.
        if (Vector2 p; UiPress::Find("PointLoadingPopup/Close", &p, nullptr)) {
            recoveries_ = 0;
            TapControl("PointLoadingPopup/Close", "close the loading popup");
            return;
        }
        if (clock_ - sequenceAt_ > kBayPatience) {
            LeaveThroughMenu("the truck did not drive out of the bay");
            return;
        }
        Expect("leave the bay after the loading", kBayPatience + 60.0);
        return;
    }
    if (IsShown("PointWarningPopup")) {
        TapControl("PointWarningPopup/DeleteCargo", "discard cargo that does not belong here");
        return;
    }
    if (IsShown("PointTrailerPopup")) {
        SequenceStarted();
        hasLeg_ = false;
        TapControl("PointTrailerPopup/Close", "close the no-trailer notice");
        return;
    }
    if (IsShown("PointLoadingPopup")) {
        StartSequence();
        return;
    }
    if (IsShown("PointSelectionPopup")) {
        TapControl("SelectAutomatic", "choose automatic loading");
        return;
    }
    if (Vector2 p; UiPress::Find("loadingButton", &p, nullptr)) {
        TapControl("loadingButton", "open the loading");
        return;
    }
    if (clock_ - sceneSince_ > kBayPatience) {
        LeaveThroughMenu("the truck did not reach the loading area");
        return;
    }
    Expect("see the loading button once the truck is parked", kBayPatience + 60.0);
}

void AutoPlayer::SequenceStarted() {
    sequenceStarted_ = true;
    sequenceAt_ = clock_;
}

// ---- The tutorial -----------------------------------------------------------------------------

void AutoPlayer::TakeStepShot(int index, const std::string& scene) {
    if (!shot_ || shotStep_ == index) return;
    shotStep_ = index;
    char name[64];
    std::snprintf(name, sizeof name, "step_%03d_%s.png", index, scene.c_str());
    if (!shot_(name)) Tarnwick::Log::Warning(std::string("No screenshot written for ") + name);
}

void AutoPlayer::StepTutorial(const std::string& scene) {
    const std::vector<TutorialStep>& steps = TutorialManager::Steps();
    const int index = TutorialManager::StepIndex();
    if (index < 0 || static_cast<size_t>(index) >= steps.size()) {
        Expect("find the tutorial's current step", kScenePatience);
        return;
    }
    const TutorialStep& step = steps[static_cast<size_t>(index)];
    const std::string label = "tutorial step " + std::to_string(index);
    if (index != stepSeen_) {
        // One event may finish two steps (the sawmill's build): the one passed is logged too.
        for (int passed = stepSeen_ + 1; passed > 0 && passed < index; ++passed)
            Tarnwick::Log::Info("Tutorial step " + std::to_string(passed) + " (" +
                                StepSceneName(steps[static_cast<size_t>(passed)].scene) +
                                ", done with the step before)");
        if (index < stepSeen_) Tarnwick::Log::Warning("The tutorial went back from step " + std::to_string(stepSeen_));
        stepSeen_ = index;
        stepSince_ = clock_;
        Tarnwick::Log::Info("Tutorial step " + std::to_string(index) + " (" + StepSceneName(step.scene) + ", " +
                            (step.type == StepType::Popup ? "popup" : "action") + ")");
    }
    if (scene != StepSceneName(step.scene)) {
        // The step waits for its scene: a trip, a bay's drive out, a scene load.
        Expect("see the " + std::string(StepSceneName(step.scene)) + " scene for " + label,
               scene == "World" || scene == "Location" ? kTripPatience : kScenePatience);
        return;
    }
    if (step.type == StepType::Popup) {
        GameObject* popupObject = UiFind::Control("TutorialPopup");
        TutorialPopup* popup = popupObject ? popupObject->GetComponent<TutorialPopup>() : nullptr;
        if (!popup) {
            Expect("see the popup of " + label, kControlPatience);
            return;
        }
        // The whole text in the picture: the first press completes it while it still types.
        if (!popup->isAnimationActive()) TakeStepShot(index, scene);
        TapControl("TutorialPopup/Continue", label + ": continue");
        return;
    }
    const TutorialPointer& pointer = step.pointer;
    // The pointer has appeared and started its movement by now.
    if (clock_ - stepSince_ > 0.5) TakeStepShot(index, scene);
    else {
        nextAt_ = stepSince_ + 0.55;
        return;
    }
    switch (pointer.gesture) {
        case PointerGesture::Tap:
            TapControl(pointer.target, label);
            return;
        case PointerGesture::Slide: {
            Slider* slider = FindSlider(pointer.target);
            if (!slider) {
                Expect(label + ": find the slider " + pointer.target, kControlPatience);
                return;
            }
            float value = pointer.value;
            if (value < 0.0f) {
                // The whole cargo aboard, as the step counts it.
                int aboard = 0;
                for (const auto& [type, count] : TradePlanner::Snapshot::FromSave().cargo) aboard += count;
                value = static_cast<float>(aboard);
            }
            value = std::clamp(value, slider->minValue(), slider->maxValue());
            std::string problem;
            if (UiPress::Slide(pointer.target, value, &problem))
                Acted(label + ": slide " + pointer.target + " to " + std::to_string(std::lround(value)));
            else
                Expect(label + ": slide " + pointer.target, kControlPatience, problem);
            return;
        }
        case PointerGesture::Drive:
            Expect(label + ": let the driver drive", kTripPatience);
            return;
        case PointerGesture::Wait:
            Expect(label + ": let the game finish", kBayPatience);
            return;
    }
}
