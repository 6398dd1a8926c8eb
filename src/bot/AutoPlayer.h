#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "bot/TradePlanner.h"
#include "platform/runtime/Math.h"

// The autoplay bot (the program's --autoplay): plays the game as a player would, only through
// the screen. It taps, slides and drags visible, uncovered, interactable controls through
// UiInput (UiPress, the same finding and pressing the input scripts use), scrolls the map by
// dragging when a destination lies off screen, and pauses a moment between actions. The drivers
// take the wheel (AutoDriver on the roads, BayDriver in the loading bay), so the program turns
// on --autodrive with it.
//
// While the tutorial runs it follows it: a popup step's continue button is tapped until the step
// moves on; an action step's pointer says what to do (tap its target, slide it to a value, let
// the drivers drive, or wait). Afterwards it trades without end (TradePlanner picks each leg).
// When it cannot go on (a control it needs missing or locked, a scene not coming) for longer than
// a player would wait, it logs what it was trying and fails: the program ends with status 3.
//
// Stepped from an end-of-frame runtime hook (Attach), after scene loads. Its pauses count real
// frame time, so the game's own pause never stops it. Main thread only.
class AutoPlayer {
public:
    static constexpr int kExitFailed = 3;

    AutoPlayer();
    ~AutoPlayer();
    AutoPlayer(const AutoPlayer&) = delete;
    AutoPlayer& operator=(const AutoPlayer&) = delete;

    // Ends the run (done()) once the tutorial is complete, instead of trading on.
    void SetStopAfterTutorial(bool stop) { stopAfterTutorial_ = stop; }
    // Saves a screenshot of each tutorial step as it is shown (popup steps with their whole
    // text): `write` gets the file name, "step_007_Map.png", and says whether it was written.
    void SetStepShots(std::function<bool(const std::string&)> write) { shot_ = std::move(write); }

    void Attach();
    void Detach();
    // One frame of play.
    void Step();

    bool done() const { return finished_ || failed_; }
    bool failed() const { return failed_; }
    const std::string& error() const { return error_; }
    // Loads delivered or sold and loads taken aboard, for the log and tests.
    int sequences() const { return sequences_; }

private:
    // What the bot waits for, and for how long before it gives up (seconds of frame time).
    // `detail` (why it is not there yet) is named in the failure only.
    void Expect(const std::string& what, double timeout, const std::string& detail = {});
    // Something done: the next action follows after a short, varied pause.
    void Acted(const std::string& what, double pause = -1.0);
    void Fail(const std::string& why);
    // Taps a control, scrolling the map to it first when it lies off screen there; `what` names
    // the goal for the log and the failure.
    bool TapControl(const std::string& name, const std::string& what, double timeout = 30.0);
    bool IsShown(const std::string& name) const;
    // Starts a drag of the map that brings `target` towards the view's centre; false when the
    // map is not there to drag.
    bool ScrollMapTo(const std::string& target);
    void ContinueDrag();

    void StepTrade(const std::string& scene);
    void TradeGarage();
    void TradeMap();
    void TradeWorld();
    void TradeLocation();
    // At the map: the popup of a building (its kind decides the popup's name).
    std::string PopupFor(const std::string& place) const;
    // Opens `place`'s popup and taps `item` in it (closing any other popup on the way).
    void OpenAndTap(const std::string& place, const std::string& item, const std::string& what);
    // The bay's loading popup: slides to the amount the leg wants and starts the sequence.
    void StartSequence();
    void SequenceStarted();
    // Gives up on the scene (a truck that does not get on) through the pause popup's menu,
    // which goes back to the map; too many in a row end the run.
    void LeaveThroughMenu(const std::string& why);

    void StepTutorial(const std::string& scene);
    void TakeStepShot(int index, const std::string& scene);

    double Pause();

    int hook_ = 0;
    double clock_ = 0.0;   // frame time since Attach
    double nextAt_ = 0.0;  // no action before this
    static constexpr int kMaxRepeats = 8;
    std::string lastAct_;  // the last action, and how often it came right after itself
    int repeats_ = 0;
    std::string want_;  // what is awaited
    double wantSince_ = 0.0;
    bool stopAfterTutorial_ = false;
    bool finished_ = false;
    bool failed_ = false;
    std::string error_;
    uint32_t random_ = 0x2545F491u;
    std::function<bool(const std::string&)> shot_;

    // A drag in progress (the map being scrolled).
    bool dragging_ = false;
    int dragId_ = 0;
    Vector2 dragFrom_{0.0f}, dragBy_{0.0f};
    double dragStart_ = 0.0;
    static constexpr double kDragSeconds = 0.4;

    // The trade loop.
    TradePlanner planner_;
    bool hasLeg_ = false;
    TradePlanner::Leg leg_;
    std::string lastPlan_;          // the plan last logged
    std::string scene_;             // the scene seen last step
    double sceneSince_ = 0.0;       // when it became active
    bool sequenceStarted_ = false;  // in this visit of the bay
    double sequenceAt_ = 0.0;
    bool leavingThroughMenu_ = false;
    int recoveries_ = 0;
    Vector3 stillAt_{0.0f};  // where the truck stood when it last moved on a trip
    double stillSince_ = 0.0;
    int sequences_ = 0;

    // The tutorial.
    int shotStep_ = -1;  // the last step a screenshot was taken of
    int stepSeen_ = -1;
    double stepSince_ = 0.0;
    int popupTaps_ = 0;
    bool tutorialWasRunning_ = false;
    bool finalPopupDone_ = false;
};
