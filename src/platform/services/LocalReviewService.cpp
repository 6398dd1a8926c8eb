/*
 * Stands in for a store's review client with single-use tickets and operations that are already
 * finished when returned. A request records a new ticket as open, and a launch must bring back an
 * open ticket, which it uses up.
 */
#include "platform/services/LocalReviewService.h"

#include <string>

#include "platform/log/EngineLog.h"

ReviewService::RequestOperation LocalReviewService::RequestReviewFlow() {
    const uint64_t ticket = nextTicket_++;
    open_.insert(ticket);
    EngineLog::Write(LogSeverity::Info, "[LocalReviewService/RequestReviewFlow]: no store on this computer; a "
                                        "store would prepare its rating prompt now (ticket " +
                                            std::to_string(ticket) + ")");
    auto op = std::make_shared<StoreOperation<ReviewRequestResult>>();
    op->Finish({ReviewErrorCode::NoError, ReviewInfo{ticket}});
    return op;
}

ReviewService::LaunchOperation LocalReviewService::LaunchReviewFlow(const ReviewInfo& info) {
    auto op = std::make_shared<StoreOperation<ReviewErrorCode>>();
    // erase returns the number removed, so one call both checks and spends the ticket: launching
    // ticket 1 twice gives NoError, then InvalidRequest.
    if (open_.erase(info.ticket) == 0) {
        op->Finish(ReviewErrorCode::InvalidRequest);
        return op;
    }
    EngineLog::Write(LogSeverity::Info,
                     "[LocalReviewService/LaunchReviewFlow]: a store would show its rating prompt now (ticket " +
                         std::to_string(info.ticket) + ")");
    op->Finish(ReviewErrorCode::NoError);
    return op;
}
