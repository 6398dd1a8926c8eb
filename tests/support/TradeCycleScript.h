#pragma once
#include <string>

// A bay visit from the map, at the point the map has just been tapped on: `resource` picked on
// its popup, the loading screen's automatic mode with the slider at `units`, and back to the map
// once the crane is done.
inline std::string AutomaticBay(const std::string& resource, int units) {
    return "tap " + resource + "\n" +
           "wait-scene Location\n"
           "wait 18\n"
           "tap loadingButton\n"
           "tap SelectAutomatic\n"
           "slide slider " + std::to_string(units) + "\n" +
           "tap actionButton\n"
           "wait-scene Map\n";
}

// One load of Logs, from the map back to the map: driven to the forest, `forestWait` seconds on
// the map there, eight Logs bought, driven to the sawmill and delivered. `sawmillPopup` is the
// popup the sawmill opens on the map: "MapBuildingPopup" until it is built, "MapFactoryPopup"
// after.
inline std::string LogsToSawmill(int forestWait, const std::string& sawmillPopup) {
    return "tap forest\n"
           "tap MapSourcePopup/Drive\n"
           "tap MapTeleportPopup/Drive\n"
           "wait-scene World\n"
           "wait-scene Map\n"
           "wait " + std::to_string(forestWait) + "\n" +
           "tap forest\n" +
           AutomaticBay("logs", 8) +
           "drag mapView 0 500\n"
           "tap sawmill\n"
           "tap " + sawmillPopup + "/Drive\n" +
           "tap MapTeleportPopup/Drive\n"
           "wait-scene World\n"
           "wait-scene Map\n"
           "tap sawmill\n" +
           AutomaticBay("logs", 8);
}

// The whole trade cycle as input-script lines, from a fresh save, as a player plays it with the
// autodrive at the wheel on the roads and in the bays: a truck and trailer from the garage, three
// loads of Logs bought in the forest and delivered to the sawmill, which the first two build, the
// third crafted into Planks, four Planks loaded at the sawmill and sold at the market.
inline const std::string kTradeCycle =
    std::string(
        "# the garage: mimas and its timber trailer, no upgrade\n"
        "wait-scene Garage\n"
        "tap purchaseButton\n"
        "tap ChangeSection\n"
        "tap trailer_timber_hitch_single\n"
        "tap purchaseButton\n"
        "tap playButton\n"
        "wait-scene Map\n"
        "# three loads of Logs for the sawmill: two build it, the third is crafted into Planks\n") +
    LogsToSawmill(60, "MapBuildingPopup") +
    "drag mapView 0 -500\n" +
    LogsToSawmill(40, "MapBuildingPopup") +
    "tap sawmill\n"
    "tap MapBuildingPopup/Build\n"
    "wait 1\n"
    "tap MapFactoryPopup/Close\n"
    "drag mapView 0 -500\n" +
    LogsToSawmill(40, "MapFactoryPopup") +
    "# the Planks: loaded at the sawmill, sold at the market\n"
    "tap sawmill\n" +
    AutomaticBay("planks", 4) +
    "tap market\n"
    "tap MapMarketPopup/Drive\n"
    "tap MapTeleportPopup/Drive\n"
    "wait-scene World\n"
    "# the longest trip: about 700 m, through the traffic the later start meets\n"
    "wait 120\n"
    "wait-scene Map\n"
    "tap market\n" +
    AutomaticBay("planks", 4);
