#pragma once
#include <memory>
#include <vector>

#include "platform/runtime/Routine.h"

class GameObject;

// Runs every started routine of the application. Main thread only.
class RoutineScheduler {
public:
    static RoutineScheduler& Get();

    // Registers the routine and runs its first step at once.
    RoutineHandle Start(GameObject* owner, const void* starter, Routine routine);
    void Stop(const RoutineHandle& handle);
    void StopStartedBy(const void* starter);
    // Stops every routine whose object is `object` or one of its descendants.
    void StopOwnedBySubtree(const GameObject* object);

    void RunRoutinePhase();  // seconds, next frame and predicates
    void RunEndOfFrame();    // end-of-frame waits
    size_t count() const;
    void Clear();

private:
    struct Entry {
        std::shared_ptr<RoutineState> state;
        const void* starter;
    };
    void Resume(RoutineState& s);
    void Finish(RoutineState& s);
    void Compact();
    std::vector<Entry> entries_;
    int nextId_ = 1;
};
