#pragma once
#include <memory>
#include <string>
#include <vector>

#include "core/GameTypes.h"
#include "economy/GameDataAssets.h"
#include "platform/runtime/GameObject.h"
#include "platform/services/RecordingAnalyticsService.h"
#include "support/TestRuntime.h"

// A clean application with the economy's class-wide state reset: catalog tables, record maps,
// event channels, the analytics burst, and a recording analytics service installed.
class EconomyTest : public RuntimeTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The shipped catalog from the source tree's data folder.
    void LoadShippedCatalog();
    void FillCatalog(const GameDataAssets& assets);
    // The persistent object as the program makes it: the seven channels, the analytics burst
    // manager and the save holder (which makes the records), and optionally the production
    // driver. The catalog must be filled first.
    GameObject* MakeApp(bool withResourceManager = false);

    // Analytics events sent so far, as "name" or "name parameter=value".
    std::vector<std::string> SentEvents() const;

    std::shared_ptr<RecordingAnalyticsService> analytics;

private:
    static void ResetEconomy();
};
