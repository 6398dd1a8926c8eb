#pragma once
#include <string>

// What the benchmarks of whole scenes set up alike: the app's objects as the game makes them at
// start, and titan with its three-bed timber set, every bed full of Logs.

// Every Logs slot of a short bed, as its saved string: the bed's full load.
std::string FullBedOfLogs();

// Resets the game's singletons, loads the shipped data into an in-memory store, creates the
// "App" object with the event channels and the player's data, and registers the content. The
// runtime is left as it is: reset it before, unless a backend has hooked into it already (a
// reset drops its hooks).
void SetUpApp();

// titan with `trailer`, each of its three beds full of Logs ("none": no trailer, no cargo).
void SelectLoadedTitan(const std::string& trailer = "trailer_timber_short_triple");

// At the sawmill to unload Logs, with the bay driver to bring the train into the loading area.
void ArriveAtSawmill();

// Undoes SetUpApp and whatever the scenes made since, runtime included.
void TearDownApp();
