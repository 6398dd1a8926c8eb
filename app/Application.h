#pragma once
// Parses the command line, sets up the store, log and backend, runs the game loop.
// Returns the process exit status.
int RunApplication(int argc, char** argv);
