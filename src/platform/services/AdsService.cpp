/*
 * Keeps the current ad service in one mutex-guarded slot and makes an AdvertAdsService when it is
 * asked for while empty.
 */
#include "platform/services/AdsService.h"

#include <mutex>

#include "platform/services/AdvertAdsService.h"

namespace {
struct Slot {
    std::mutex mutex;
    std::shared_ptr<AdsService> current;
};
Slot& TheSlot() {
    static Slot slot;
    return slot;
}
}  // namespace

AdsService& AdsService::Current() {
    return *CurrentShared();
}

std::shared_ptr<AdsService> AdsService::CurrentShared() {
    Slot& slot = TheSlot();
    std::lock_guard lock(slot.mutex);
    if (!slot.current) slot.current = std::make_shared<AdvertAdsService>();
    return slot.current;
}

void AdsService::SetCurrent(std::shared_ptr<AdsService> service) {
    Slot& slot = TheSlot();
    std::lock_guard lock(slot.mutex);
    // Passing null empties the slot, so the next request makes a new AdvertAdsService.
    slot.current = std::move(service);
}
