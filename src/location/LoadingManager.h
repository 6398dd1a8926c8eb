#pragma once

#include "core/GameTypes.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"
#include "world/TrailerController.h"

class GameObject;

// Automatic loading and unloading: one unit a second onto (or off) the active trailer set,
// each settled with the economy (coins and source stock for a purchase, a craft for an export,
// factory stock for an import, coins for a sale). A rewarded video watched from the loading popup
// turns the next sequence into its rewarded form. Every sequence is bracketed by its begin and
// complete events, and the complete event is raised on every way out of it.
// Main thread only.
class LoadingManager : public Component {
public:
    // The trailer set spawned in this scene; null with no trailer, or once it was destroyed.
    static TrailerController* ActiveTrailer() { return _trailerController.get(); }
    static void ResetForTests() { _trailerController = nullptr; }
    // Tests of the screen stand a trailer set in without spawning one.
    static void SetActiveTrailerForTests(TrailerController* trailer) { _trailerController = trailer; }

    bool IsAdsReward() const { return _isAdsReward; }
    // Whether a loading or unloading sequence is under way.
    bool IsRunning() const { return _sequence.running(); }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void SetupTrailer(GameObject* trailer);
    void StartLoading(int quantity);
    void StartUnloading(int quantity);
    void OnAdsWatched();
    Routine Loading(int needToAdd);
    Routine Unloading(int needToRemove);
    // Whether every record, price and template the sequence settles with exists (logged when
    // not): checked before the first unit, so a sequence never charges for what it cannot load.
    bool CanSettleLoading(LocationAction action, ResourceType type) const;
    bool CanSettleUnloading(LocationAction action, ResourceType type) const;
    void SettleLoaded(LocationAction action, ResourceType type);
    void SettleUnloaded(LocationAction action, ResourceType type);

    static inline Ref<TrailerController> _trailerController;
    bool _isAdsReward = false;
    RoutineHandle _sequence;
};
