#include "services/FirebaseAnalyticsManager.h"

#include <cstdint>
#include <limits>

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
    if (instance.get() == this) instance = nullptr;
}

void FirebaseAnalyticsManager::SendDelayedEvent(const std::string& name, const std::string& parameter,
                                                int value) {
    _delayedEventValue = SaturatingAdd(_delayedEventValue, value);
    FirebaseAnalyticsManager* self = instance.get();
    if (!self || !self->gameObject()->activeInHierarchy()) {
        // Without the component there is nothing to time the burst with; sending at once keeps
        // the event rather than losing it.
        Tarnwick::Log::Warning("No active FirebaseAnalyticsManager; sending \"" + name + "\" at once");
        const int sum = _delayedEventValue;
        _delayedEventValue = 0;
        Analytics::Log(name, parameter, sum);
        return;
    }
    if (_delayedEventSender.running()) self->StopRoutine(_delayedEventSender);
    _delayedEventSender = self->StartRoutine(self->SendAfterDelay(name, parameter, _delayedEventValue));
}

Routine FirebaseAnalyticsManager::SendAfterDelay(std::string name, std::string parameter, int value) {
    co_await WaitForSeconds(kDelaySeconds);
    Analytics::Log(name, parameter, value);
    _delayedEventSender = {};
    _delayedEventValue = 0;
}

void FirebaseAnalyticsManager::ResetForTests() {
    instance = nullptr;
    _delayedEventValue = 0;
    _delayedEventSender = {};
}
