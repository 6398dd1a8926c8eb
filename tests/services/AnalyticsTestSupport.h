/*
 * Shared fixture for the analytics tests: it swaps in a recorder for the current analytics service
 * and clears the manager's static state before and after each test.
 */
#pragma once
#include <memory>

#include "platform/runtime/GameObject.h"
#include "platform/services/RecordingAnalyticsService.h"
#include "services/FirebaseAnalyticsManager.h"
#include "support/TestRuntime.h"

// A clean runtime with a recording analytics service installed.
class AnalyticsTest : public RuntimeTest {
protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        FirebaseAnalyticsManager::ResetForTests();
        service = std::make_shared<RecordingAnalyticsService>();
        AnalyticsService::SetCurrent(service);
    }
    void TearDown() override {
        // The dependency check may answer on a worker thread, so it has to finish before the
        // runtime is taken down.
        service->WaitForDependencyCheck();
        RuntimeTest::TearDown();
        FirebaseAnalyticsManager::ResetForTests();
        AnalyticsService::SetCurrent(nullptr);
    }

    FirebaseAnalyticsManager* MakeManager() {
        auto* object = GameObject::Create("App");
        return object->AddComponent<FirebaseAnalyticsManager>();
    }

    std::shared_ptr<RecordingAnalyticsService> service;
};
