#include "core/events/EventChannels.h"

#include "core/events/AdsEvents.h"
#include "core/events/GameEvents.h"
#include "core/events/GarageEvents.h"
#include "core/events/InputEvents.h"
#include "core/events/LocationEvents.h"
#include "core/events/MapEvents.h"
#include "core/events/SettingsEvents.h"

void EventChannels::ResetForTests() {
    GameEvents::ResetForTests();
    GarageEvents::ResetForTests();
    InputEvents::ResetForTests();
    LocationEvents::ResetForTests();
    MapEvents::ResetForTests();
    SettingsEvents::ResetForTests();
    AdsEvents::ResetForTests();
}
