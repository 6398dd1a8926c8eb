#include "platform/services/LocalUpdateService.h"

#include <gtest/gtest.h>

#include <thread>

#include "support/TestRuntime.h"

namespace {

class LocalUpdateServiceTest : public RuntimeTest {};

// A computer's build is the newest there is: the information says so at once; an update asked
// for anyway comes back failed, as an immediate update that returns control does.
TEST_F(LocalUpdateServiceTest, ThereIsNeverANewerVersionAndAForcedUpdateFails) {
    LocalUpdateService service;
    const auto info = service.GetAppUpdateInfo();
    ASSERT_TRUE(info->isDone());
    EXPECT_TRUE(info->result().succeeded);
    EXPECT_EQ(info->result().info.availability, UpdateAvailability::UpdateNotAvailable);
    const auto update = service.StartUpdate(info->result().info, AppUpdateOptions::ImmediateAppUpdateOptions());
    ASSERT_TRUE(update->isDone());
    EXPECT_EQ(update->result(), AppUpdateStatus::Failed);
    EXPECT_TRUE(Logged("[LocalUpdateService/GetAppUpdateInfo]:"));
    EXPECT_TRUE(Logged("[LocalUpdateService/StartUpdate]: a store would start the immediate update"));
}

// A store's answer counts once, whichever thread gives it; the main thread sees it complete.
TEST_F(LocalUpdateServiceTest, AnOperationTakesTheFirstAnswerOnlyFromAnyThread) {
    StoreOperation<AppUpdateStatus> op;
    EXPECT_FALSE(op.isDone());
    bool firstCounted = false, secondCounted = true;
    std::thread worker([&] { firstCounted = op.Finish(AppUpdateStatus::Canceled); });
    worker.join();
    secondCounted = op.Finish(AppUpdateStatus::Failed);
    EXPECT_TRUE(firstCounted);
    EXPECT_FALSE(secondCounted);
    ASSERT_TRUE(op.isDone());
    EXPECT_EQ(op.result(), AppUpdateStatus::Canceled);
}

// Without a factory the local stand-ins serve; an installed one is used until it is taken away.
TEST_F(LocalUpdateServiceTest, TheFactoryFallsBackToTheLocalStandIns) {
    EXPECT_NE(dynamic_cast<LocalUpdateService*>(UpdateService::Create().get()), nullptr);
    auto mine = std::make_shared<LocalUpdateService>();
    UpdateService::SetFactory([mine] { return mine; });
    EXPECT_EQ(UpdateService::Create(), mine);
    UpdateService::SetFactory(nullptr);
    EXPECT_NE(UpdateService::Create(), mine);
}

}  // namespace
