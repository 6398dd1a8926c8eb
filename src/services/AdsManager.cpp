/*
 * Carries a rewarded video from request to grant. A request stores its reward in one static slot
 * and calls the ads service, whose answer comes back through a static callback. On the main thread
 * the answer is granted at once; on another thread it waits in a mutex-guarded queue until the
 * next Update. The slot is read when granting, not when the answer arrives.
 */
#include "services/AdsManager.h"

#include "core/Log.h"
#include "core/events/AdsEvents.h"
#include "platform/services/AdsService.h"
#include "platform/store/KeyValueStore.h"
#include "save/PlayerData.h"
#include "services/Analytics.h"

void AdsManager::Awake() {
    mainThread_ = std::this_thread::get_id();
    AdsService& service = AdsService::Current();
    // A decision the service already holds wins over the stored one. Otherwise any stored value
    // but 0 counts as consent, and it is passed on before the service is initialised.
    if (!service.HasConsentDecision())
        service.SetConsent(KeyValueStore::Current().GetInt("gm_policy_ads", 1) != 0);
    service.Initialize();
    Tarnwick::Log::Info("Ads service initialized");
}

void AdsManager::Update() {
    DrainQueue();
}

void AdsManager::ShowRewarded(RewardType rewardType) {
    _rewardType = rewardType;
    // An empty id means that no thread has been recorded yet. No running thread compares equal to
    // it, so without this line every answer would be queued, even one given on this thread.
    if (mainThread_ == std::thread::id()) mainThread_ = std::this_thread::get_id();
    Tarnwick::Log::Info("Showing a rewarded video for " + EnumName(rewardType));
    AdsService::Current().ShowRewarded(&AdsManager::OnRewardedClosed);
}

void AdsManager::OnRewardedClosed(bool isCompleted, const std::string&) {
    if (std::this_thread::get_id() == mainThread_) {
        Grant(isCompleted);
        return;
    }
    std::lock_guard lock(queueMutex_);
    queued_.push_back(isCompleted);
}

void AdsManager::DrainQueue() {
    std::vector<bool> answers;
    {
        // The lock covers only the swap. Granting runs listeners, and one that called
        // QueuedAnswers under the lock would lock the same mutex twice. Answers arriving during
        // the grants wait for the next drain.
        std::lock_guard lock(queueMutex_);
        answers.swap(queued_);
    }
    for (bool completed : answers) Grant(completed);
}

void AdsManager::Grant(bool isCompleted) {
    // Skipped, failed or unavailable: the requester stays as it was, and nothing is reported.
    if (!isCompleted) return;
    switch (_rewardType) {
        case RewardType::Coins:
            PlayerData::general.IncreaseMoney(Currency::Coins, kCoinsReward);
            Analytics::Log("ad_reward_coins");
            return;
        case RewardType::Skips:
            PlayerData::general.IncreaseMoney(Currency::Skips, kSkipsReward);
            Analytics::Log("ad_reward_skips");
            return;
        case RewardType::FreeLoading:
            AdsEvents::current->FreeLoading();
            Analytics::Log("ad_reward_freeLoading");
            return;
        case RewardType::UnloadX2:
            AdsEvents::current->UnloadX2();
            Analytics::Log("ad_reward_unloadX2");
            return;
        case RewardType::LoadX2:
            AdsEvents::current->LoadX2();
            Analytics::Log("ad_reward_loadX2");
            return;
        case RewardType::SellX2:
            AdsEvents::current->SellX2();
            Analytics::Log("ad_reward_sellX2");
            return;
        case RewardType::SellExcess:
            AdsEvents::current->SellExcess();
            Analytics::Log("ad_reward_sellExcess");
            return;
        case RewardType::Teleport:
            AdsEvents::current->Teleport();
            Analytics::Log("ad_reward_teleport");
            return;
        case RewardType::None:
            break;
    }
    // A video watched to the end with no reward requested gives nothing but is still reported.
    Analytics::Log("ad_reward_none");
}

size_t AdsManager::QueuedAnswers() {
    std::lock_guard lock(queueMutex_);
    return queued_.size();
}

void AdsManager::ResetForTests() {
    _rewardType = RewardType::None;
    // Back to the empty id, so the next ShowRewarded records its own thread.
    mainThread_ = std::thread::id();
    std::lock_guard lock(queueMutex_);
    queued_.clear();
}
