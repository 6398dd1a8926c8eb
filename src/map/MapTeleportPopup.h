#pragma once
#include <string>

#include "core/ui/InterfaceElement.h"

// The drive request: start the trip, or watch a rewarded video and be parked at the destination
// at once, without a trip. Before the tutorial is complete ("gm_tutorial_complete" is not 1) the
// popup never shows and the trip starts at once. While open it listens for the teleport reward.
class MapTeleportPopup : public Tarnwick::UI::InterfaceElement {
public:
    // Stores the destination; shows the popup, or during the tutorial drives at once.
    void Open(const std::string& key) override;
    using InterfaceElement::Open;

    // Raises TripBegin with the destination (MapManager stores it and loads the World).
    void Drive();
    // Asks for the teleport video.
    void PlayAds();

    const std::string& destination() const { return _destination; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    // The video was watched to the end: the truck is parked at the destination and the map
    // reloads. The destination of the last trip and the trailers' cargo stay as they were.
    void Teleport();

    std::string _destination;
};
