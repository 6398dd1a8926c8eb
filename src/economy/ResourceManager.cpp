/*
 * Starts one endless coroutine that first waits out a tick and then lets each source produce, so
 * nothing is produced at the moment of starting.
 */
#include "economy/ResourceManager.h"

#include "save/PlayerData.h"

void ResourceManager::Start() {
    StartRoutine(Production());
}

Routine ResourceManager::Production() {
    const WaitForSeconds tick(kTickSeconds);  // made once, awaited again and again
    while (true) {
        co_await tick;
        for (auto& [key, source] : PlayerData::sources) source.Produce();
    }
}
