#pragma once
#include <mutex>
#include <vector>

#include "platform/services/ReviewService.h"

// Test double: counts the requests and launches and answers each with a scripted error code,
// either at once or, when held, only when the test answers (in the order they were made), from
// the test's thread or from a worker thread as a store's client may. Tickets count up from 1.
class ScriptedReviewService : public ReviewService {
public:
    explicit ScriptedReviewService(ReviewErrorCode requestAnswer = ReviewErrorCode::NoError,
                                   ReviewErrorCode launchAnswer = ReviewErrorCode::NoError, bool hold = false)
        : requestAnswer_(requestAnswer), launchAnswer_(launchAnswer), hold_(hold) {}

    RequestOperation RequestReviewFlow() override;
    LaunchOperation LaunchReviewFlow(const ReviewInfo& info) override;

    // Answers every held operation; with `fromWorker` on a thread of its own, joined before
    // returning. Returns how many were answered.
    int AnswerHeld(bool fromWorker = false);

    int requests() const;
    // The tickets the launches were given, in order.
    std::vector<uint64_t> launchedTickets() const;
    int pending() const;

private:
    const ReviewErrorCode requestAnswer_;
    const ReviewErrorCode launchAnswer_;
    const bool hold_;
    mutable std::mutex mutex_;
    int requests_ = 0;
    uint64_t nextTicket_ = 1;
    std::vector<uint64_t> launched_;
    std::vector<std::pair<RequestOperation, ReviewRequestResult>> heldRequests_;
    std::vector<LaunchOperation> heldLaunches_;
};
