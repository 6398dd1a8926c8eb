#pragma once
#include <atomic>
#include <memory>
#include <optional>

#include "platform/runtime/Component.h"
#include "platform/services/AnalyticsService.h"

// Starts the analytics service when its component is created: it asks the service to check its
// dependencies and, once the answer is "available", switches analytics and crash-report
// collection on; otherwise it logs the status as an error and collection stays off.
//
// Threading: the answer arrives on the service's worker thread, and the switching and logging
// run there. That code touches only the service (thread-safe by contract) and the log
// (thread-safe), never this component or any other game state. The status is handed to the
// main thread through an atomic that DependencyResult reads, so the component may be destroyed
// before the answer comes.
class FirebaseManager : public Component {
public:
    // Main thread: the service's answer, once it has arrived.
    std::optional<DependencyStatus> DependencyResult() const;

protected:
    void Awake() override;

private:
    static constexpr int kNoAnswer = -1;
    std::shared_ptr<std::atomic<int>> result_ = std::make_shared<std::atomic<int>>(kNoAnswer);
};
