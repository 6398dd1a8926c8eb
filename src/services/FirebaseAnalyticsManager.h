#pragma once
#include <string>

#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"
#include "platform/runtime/Routine.h"

// Folds bursts of events into one: every call adds its value to one pending sum and restarts a
// 3-second sender on game time; when the sender runs out it sends a single event under the last
// call's name and parameter with the summed value. There is one pending burst for the whole
// game, whatever the names. Because the wait is on game time, a paused game holds the event back.
// A burst still pending when the component goes (the application quits) is sent then, at once.
// Lives on the persistent application object. Main thread only.
class FirebaseAnalyticsManager : public Component {
public:
    static constexpr float kDelaySeconds = 3.0f;

    static inline Ref<FirebaseAnalyticsManager> instance;

    static void SendDelayedEvent(const std::string& name, const std::string& parameter, int value);

    // The sum of the pending burst (0 when nothing is pending).
    static int PendingValue() { return _delayedEventValue; }
    static bool IsSending() { return _delayedEventSender.running(); }

    // Forgets the instance and any pending burst. Tests only.
    static void ResetForTests();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Routine SendAfterDelay(std::string name, std::string parameter, int value);
    // Sends the pending burst now, if there is one, and forgets it.
    static void SendPending();

    static inline int _delayedEventValue = 0;
    // The name and parameter of the pending burst's last call; empty name: nothing pending.
    static inline std::string _delayedEventName;
    static inline std::string _delayedEventParameter;
    static inline RoutineHandle _delayedEventSender;
};
