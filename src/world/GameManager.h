#pragma once
#include <map>
#include <string>
#include <vector>

#include "platform/runtime/Component.h"

class PointController;

// The World scene's set-up: at its first frame it puts the selected truck and trailer set at the
// current position's spawn points and names the destination to the route guidance; when a point
// reports the truck's arrival it records the new position and returns to the map.
// Main thread only.
class GameManager : public Component {
public:
    // Authored: every point of the world ("garage" and every building key).
    std::vector<PointController*> points;

    // The registry by point key, rebuilt when the component wakes; empty at start of the process.
    static const std::map<std::string, PointController*>& Points() { return _points; }
    static void ResetForTests() { _points.clear(); }

    static constexpr const char* kVehicleTemplates = "App/Prefabs/Vehicles/";
    static constexpr const char* kTrailerTemplates = "App/Prefabs/Trailers/";

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

private:
    // The point of a key, or null with an error logged.
    static PointController* PointOf(const std::string& key);
    PointController* SpawnPoint();
    void SpawnPlayer();
    void SpawnTraier();
    void SetupDestination();
    void FinishTrip(std::string destination);

    static inline std::map<std::string, PointController*> _points;
};
