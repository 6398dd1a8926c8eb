/*
 * Puts the seven event channels on one object, and clears them again between test cases. Each
 * channel registers itself in its constructor, so making the component is enough to set its
 * `current`. The two methods must name the same channels, or a test could start with a stale
 * `current`.
 */
#include "core/events/EventChannels.h"

#include "core/events/AdsEvents.h"
#include "core/events/GameEvents.h"
#include "core/events/GarageEvents.h"
#include "core/events/InputEvents.h"
#include "core/events/LocationEvents.h"
#include "core/events/MapEvents.h"
#include "core/events/SettingsEvents.h"
#include "platform/runtime/GameObject.h"

void EventChannels::AddTo(GameObject* app) {
    app->AddComponent<GameEvents>();
    app->AddComponent<GarageEvents>();
    app->AddComponent<InputEvents>();
    app->AddComponent<LocationEvents>();
    app->AddComponent<MapEvents>();
    app->AddComponent<SettingsEvents>();
    app->AddComponent<AdsEvents>();
}

void EventChannels::ResetForTests() {
    GameEvents::ResetForTests();
    GarageEvents::ResetForTests();
    InputEvents::ResetForTests();
    LocationEvents::ResetForTests();
    MapEvents::ResetForTests();
    SettingsEvents::ResetForTests();
    AdsEvents::ResetForTests();
}
