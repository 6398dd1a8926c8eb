#pragma once

class OrbitCameraRig;
class VehicleCameraController;

// The scene's camera rigs under one VehicleCameraController: the two driving views the player
// toggles (far behind, and nearer, looking further down) and, in the loading bay, the crane
// view. Shared by the World and the bay so both drive alike.
VehicleCameraController* BuildDrivingCameras(bool withCraneView);
