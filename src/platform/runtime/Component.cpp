#include "platform/runtime/Component.h"

#include "platform/log/EngineLog.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Lifecycle.h"
#include "platform/runtime/RoutineScheduler.h"

Transform* Component::transform() const {
    return &gameObject_->transform();
}

const std::string& Component::name() const {
    return gameObject_->name();
}

void Component::SetEnabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    Lifecycle::Get().OnComponentEnabledChanged(this, value);
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && !destroyed_ && gameObject_ && gameObject_->activeInHierarchy();
}

RoutineHandle Component::StartRoutine(Routine routine) {
    // A routine belongs to an active object; one started on an inactive object would never be
    // stopped by its deactivation, so it is refused with a warning.
    if (!gameObject_->activeInHierarchy()) {
        EngineLog::Write(LogSeverity::Warning, "[Component/StartRoutine]: routine not started: \"" +
                                                   gameObject_->name() + "\" is inactive");
        return {};
    }
    return RoutineScheduler::Get().Start(gameObject_, this, std::move(routine));
}

void Component::StopRoutine(const RoutineHandle& handle) {
    RoutineScheduler::Get().Stop(handle);
}

void Component::StopAllRoutines() {
    RoutineScheduler::Get().StopStartedBy(this);
}
