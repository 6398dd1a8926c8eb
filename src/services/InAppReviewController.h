#pragma once
#include <memory>

#include "platform/runtime/Component.h"
#include "platform/services/ReviewService.h"

// Asks the store's review service for its rating prompt when the tutorial is complete and when
// the tutorial's factory has been built (OnTutorialComplete, OnRequestReview of GameEvents). Each
// event starts its own review routine: request a prompt, then launch it with the ticket; a
// refusal at either stage is logged as an error and nothing else happens. On the development
// host (DevelopmentHost) no client is made and the events do nothing.
// The client is made when the component wakes, so a review asked for by a component that starts
// after it on the application object (the tutorial) already finds it. Main thread.
class InAppReviewController : public Component {
public:
    // Starts a review routine (the events' handler).
    void SendReviewRequest();

    static ReviewService* reviewManager() { return _reviewManager.get(); }
    static ReviewInfo reviewInfo() { return _reviewInfo; }
    static void ResetForTests();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Routine Review();

    static inline std::shared_ptr<ReviewService> _reviewManager;
    static inline ReviewInfo _reviewInfo;
};
