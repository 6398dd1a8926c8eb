#include "services/InAppReviewController.h"

#include <string>

#include "core/Log.h"
#include "core/events/GameEvents.h"
#include "platform/services/DevelopmentHost.h"

void InAppReviewController::Awake() {
    if (!DevelopmentHost::IsActive()) _reviewManager = ReviewService::Create();
}

void InAppReviewController::OnEnable() {
    if (!GameEvents::current) return;
    GameEvents::current->OnRequestReview.Subscribe(this, &InAppReviewController::SendReviewRequest);
    GameEvents::current->OnTutorialComplete.Subscribe(this, &InAppReviewController::SendReviewRequest);
}

void InAppReviewController::OnDisable() {
    if (!GameEvents::current) return;
    GameEvents::current->OnRequestReview.Unsubscribe(this, &InAppReviewController::SendReviewRequest);
    GameEvents::current->OnTutorialComplete.Unsubscribe(this, &InAppReviewController::SendReviewRequest);
}

void InAppReviewController::SendReviewRequest() {
    StartRoutine(Review());
}

Routine InAppReviewController::Review() {
    // The routine holds its own reference: a reset between its waits cannot pull the client away.
    std::shared_ptr<ReviewService> service = _reviewManager;
    if (!service) co_return;
    // The waits capture plain pointers: GCC 12 destroys a lambda made inside a co_await
    // expression twice, which a captured shared_ptr would not survive (it would be released
    // twice). The operations live in this frame until the routine ends.
    ReviewService::RequestOperation request = service->RequestReviewFlow();
    if (!request->isDone()) co_await WaitUntil([op = request.get()] { return op->isDone(); });
    if (request->result().error != ReviewErrorCode::NoError) {
        Tarnwick::Log::Error("Failed to request review flow! Reason: " +
                             std::string(ReviewErrorCodeName(request->result().error)));
        co_return;
    }
    _reviewInfo = request->result().info;
    ReviewService::LaunchOperation launch = service->LaunchReviewFlow(request->result().info);
    if (!launch->isDone()) co_await WaitUntil([op = launch.get()] { return op->isDone(); });
    if (launch->result() != ReviewErrorCode::NoError)
        Tarnwick::Log::Error("Failed to launch review flow! Reason: " +
                             std::string(ReviewErrorCodeName(launch->result())));
}

void InAppReviewController::ResetForTests() {
    _reviewManager.reset();
    _reviewInfo = {};
}
