#include "services/FirebaseAnalyticsManager.h"

#include <cstdint>
#include <limits>
#include <utility>

#include "core/Log.h"
#include "platform/runtime/GameObject.h"
#include "services/Analytics.h"

namespace {
// The sum of a burst saturates instead of wrapping: a wrapped sum would report a sign flip.
int SaturatingAdd(int a, int b) {
    const std::int64_t sum = static_cast<std::int64_t>(a) + b;
    if (sum > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (sum < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(sum);
}
}  // namespace

void FirebaseAnalyticsManager::Awake() {
    instance = this;
}

void FirebaseAnalyticsManager::OnDestroy() {
    if (instance.get() != this) return;
    instance = nullptr;
    // The sender stopped with the object; the burst it was timing would be lost with it.
    if (_delayedEventSender.running()) StopRoutine(_delayedEventSender);
    _delayedEventSender = {};
    SendPending();
}

void FirebaseAnalyticsManager::SendPending() {
    if (_delayedEventName.empty()) return;
    const std::string name = std::exchange(_delayedEventName, {});
    const std::string parameter = std::exchange(_delayedEventParameter, {});
    const int value = std::exchange(_delayedEventValue, 0);
    Analytics::Log(name, parameter, value);
}

void FirebaseAnalyticsManager::SendDelayedEvent(const std::string& name, const std::string& parameter,
                                                int value) {
    _delayedEventValue = SaturatingAdd(_delayedEventValue, value);
    FirebaseAnalyticsManager* self = instance.get();
    if (!self || !self->gameObject()->activeInHierarchy()) {
        // Without the component there is nothing to time the burst with; sending at once keeps
        // the event rather than losing it.
        Tarnwick::Log::Warning("No active FirebaseAnalyticsManager; sending \"" + name + "\" at once");
        _delayedEventName = name;
        _delayedEventParameter = parameter;
        SendPending();
        return;
    }
    _delayedEventName = name;
    _delayedEventParameter = parameter;
    if (_delayedEventSender.running()) self->StopRoutine(_delayedEventSender);
    _delayedEventSender = self->StartRoutine(self->SendAfterDelay(name, parameter, _delayedEventValue));
}

Routine FirebaseAnalyticsManager::SendAfterDelay(std::string name, std::string parameter, int value) {
    co_await WaitForSeconds(kDelaySeconds);
    _delayedEventSender = {};
    _delayedEventName.clear();
    _delayedEventParameter.clear();
    _delayedEventValue = 0;
    Analytics::Log(name, parameter, value);
}

void FirebaseAnalyticsManager::ResetForTests() {
    instance = nullptr;
    _delayedEventValue = 0;
    _delayedEventName.clear();
    _delayedEventParameter.clear();
    _delayedEventSender = {};
}
