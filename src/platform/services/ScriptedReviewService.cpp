/*
 * Records review calls for tests and answers them with scripted codes, at once or, when holding,
 * on AnswerHeld. A held request keeps the result fixed when it was made, while launches share one
 * code.
 */
#include "platform/services/ScriptedReviewService.h"

#include <thread>

ReviewService::RequestOperation ScriptedReviewService::RequestReviewFlow() {
    auto op = std::make_shared<StoreOperation<ReviewRequestResult>>();
    std::lock_guard lock(mutex_);
    ++requests_;
    ReviewRequestResult answer{requestAnswer_, {}};
    // A refused request uses up no ticket and leaves 0 in its answer.
    if (requestAnswer_ == ReviewErrorCode::NoError) answer.info.ticket = nextTicket_++;
    if (hold_) heldRequests_.emplace_back(op, answer);
    else op->Finish(answer);
    return op;
}

ReviewService::LaunchOperation ScriptedReviewService::LaunchReviewFlow(const ReviewInfo& info) {
    auto op = std::make_shared<StoreOperation<ReviewErrorCode>>();
    std::lock_guard lock(mutex_);
    launched_.push_back(info.ticket);
    if (hold_) heldLaunches_.push_back(op);
    else op->Finish(launchAnswer_);
    return op;
}

int ScriptedReviewService::AnswerHeld(bool fromWorker) {
    std::vector<std::pair<RequestOperation, ReviewRequestResult>> requests;
    std::vector<LaunchOperation> launches;
    {
        std::lock_guard lock(mutex_);
        // Taken out under the lock and finished without it, so a new call made meanwhile goes into
        // the emptied lists.
        requests.swap(heldRequests_);
        launches.swap(heldLaunches_);
    }
    auto answer = [&] {
        // Requests are finished before launches, each group in the order it was made.
        for (auto& [op, result] : requests) op->Finish(result);
        for (auto& op : launches) op->Finish(launchAnswer_);
    };
    if (fromWorker) std::thread(answer).join();
    else answer();
    return static_cast<int>(requests.size() + launches.size());
}

int ScriptedReviewService::requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

std::vector<uint64_t> ScriptedReviewService::launchedTickets() const {
    std::lock_guard lock(mutex_);
    return launched_;
}

int ScriptedReviewService::pending() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(heldRequests_.size() + heldLaunches_.size());
}
