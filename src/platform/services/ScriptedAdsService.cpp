/*
 * Plays an ads service for tests: with a scripted outcome a request is answered inside
 * ShowRewarded, otherwise it is queued until Answer takes it, oldest first. Both paths run the
 * callback with the mutex released, so it can call back into the service, for example to request
 * another video.
 */
#include "platform/services/ScriptedAdsService.h"

ScriptedAdsService::~ScriptedAdsService() = default;

bool ScriptedAdsService::HasConsentDecision() const {
    std::lock_guard lock(mutex_);
    return consentRecorded_;
}

void ScriptedAdsService::SetConsent(bool granted) {
    std::lock_guard lock(mutex_);
    consentRecorded_ = true;
    consent_ = granted;
    ++setConsentCalls_;
}

void ScriptedAdsService::Initialize() {
    std::lock_guard lock(mutex_);
    initialized_ = true;
}

void ScriptedAdsService::ShowRewarded(RewardedCallback onClosed) {
    {
        std::lock_guard lock(mutex_);
        ++shows_;
        if (!answer_) {
            pending_.push_back(std::move(onClosed));
            return;
        }
    }
    // answer_ is const, so reading it without the lock is no race.
    if (onClosed) onClosed(*answer_, "scripted");
}

bool ScriptedAdsService::Answer(bool completed) {
    RewardedCallback callback;
    {
        std::lock_guard lock(mutex_);
        if (pending_.empty()) return false;
        callback = std::move(pending_.front());
        // Removed under the lock before the callback runs, so two threads cannot answer the same
        // request.
        pending_.erase(pending_.begin());
    }
    if (callback) callback(completed, "scripted");
    return true;
}

bool ScriptedAdsService::AnswerFromWorker(bool completed) {
    bool answered = false;
    std::thread worker([&] { answered = Answer(completed); });
    // The join makes the worker's write to answered visible here.
    worker.join();
    return answered;
}

int ScriptedAdsService::showCount() const {
    std::lock_guard lock(mutex_);
    return shows_;
}

int ScriptedAdsService::pendingCount() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(pending_.size());
}

int ScriptedAdsService::setConsentCalls() const {
    std::lock_guard lock(mutex_);
    return setConsentCalls_;
}

std::optional<bool> ScriptedAdsService::consent() const {
    std::lock_guard lock(mutex_);
    if (!consentRecorded_) return std::nullopt;
    return consent_;
}

bool ScriptedAdsService::initialized() const {
    std::lock_guard lock(mutex_);
    return initialized_;
}
