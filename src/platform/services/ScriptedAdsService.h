#pragma once
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/services/AdsService.h"

// Test double: records the consent and initialisation calls, and either answers each video at
// once with a scripted outcome or holds it until the test answers it (Complete, Skip), on the
// calling thread or on a worker thread of its own, as a mediation SDK may. Every request is still
// answered at most once: answering a request twice does nothing the second time.
class ScriptedAdsService : public AdsService {
public:
    // nullopt: hold every request until answered.
    explicit ScriptedAdsService(std::optional<bool> answerAtOnce = std::nullopt,
                                bool consentAlreadyRecorded = false, bool recordedConsent = true)
        : answer_(answerAtOnce), consentRecorded_(consentAlreadyRecorded), consent_(recordedConsent) {}
    ~ScriptedAdsService() override;

    bool HasConsentDecision() const override;
    void SetConsent(bool granted) override;
    void Initialize() override;
    void ShowRewarded(RewardedCallback onClosed) override;

    // Answers the oldest unanswered request; false when none is pending.
    bool Complete() { return Answer(true); }
    bool Skip() { return Answer(false); }
    // Answers the oldest unanswered request from a worker thread and waits for that thread.
    bool AnswerFromWorker(bool completed);

    int showCount() const;
    int pendingCount() const;
    int setConsentCalls() const;
    std::optional<bool> consent() const;
    bool initialized() const;

private:
    bool Answer(bool completed);

    const std::optional<bool> answer_;
    mutable std::mutex mutex_;
    bool consentRecorded_;
    bool consent_;
    int setConsentCalls_ = 0;
    bool initialized_ = false;
    int shows_ = 0;
    std::vector<RewardedCallback> pending_;
};
