/*
 * Sets the tutorial lock before the popup is shown, and raises the open and close events only
 * after the base class has done its part. Without LocationEvents the popup still works,
 * unannounced.
 */
#include "location/PointSelectionPopup.h"

#include "core/events/LocationEvents.h"
#include "platform/runtime/GameObject.h"
#include "platform/store/KeyValueStore.h"

void PointSelectionPopup::Open() {
    if (_tutorialLockPanel)
        _tutorialLockPanel->SetActive(KeyValueStore::Current().GetInt("gm_tutorial_complete", 0) == 0);
    InterfaceElement::Open();
    if (LocationEvents* events = LocationEvents::current) events->SelectionPopupOpen();
}

void PointSelectionPopup::Close() {
    InterfaceElement::Close();
    if (LocationEvents* events = LocationEvents::current) events->SelectionPopupClose();
}
