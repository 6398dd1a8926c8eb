#pragma once

class GameplayHUD;

// The World's driving screen: pedals, steering, shift lever, camera button and read-outs, with
// their keyboard and gamepad bindings. Returns the screen's GameplayHUD.
GameplayHUD* BuildDrivingScreen();
