#pragma once
#include <optional>

// Whether the game runs on a development host, where the store's review and update services
// are left alone (a developer's build has no store listing behind it, and a prompt or an update
// check there would only be noise). A run is one when the environment variable
// HAULROAD_DEVELOPMENT is "1"; tests, the autoplay and players' runs are not. Main thread.
class DevelopmentHost {
public:
    static bool IsActive();
    // Tests: force the answer; nullopt goes back to the environment.
    static void SetForTests(std::optional<bool> active);

private:
    static inline std::optional<bool> forced_;
};
