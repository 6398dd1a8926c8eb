// The driving screen leaves the player's truck and trailer in sight: at every screen size, nothing
// the screen draws lies over the rig as the far driving view (the one a new player starts in)
// shows it. The close view fills the lower half of the screen with the trailer's bed, under the
// pedals and the steering buttons wherever they stand, so it is not judged here.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "WorldFixture.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiScreen.h"
#include "platform/ui/UiTree.h"
#include "world/VehicleCameraController.h"

namespace {

class DrivingScreenLayoutTest : public WorldTest {
protected:
    void TearDown() override {
        UiScreen::ResetForTests();
        WorldTest::TearDown();
    }

    // The screen rectangle (interface space, y up) the camera shows the objects' meshes in.
    static UiRect OnScreen(const std::vector<GameObject*>& objects) {
        const Camera* camera = Camera::main();
        const float w = static_cast<float>(UiScreen::width());
        const float h = static_cast<float>(UiScreen::height());
        Vector2 lo(w, h), hi(0.0f);
        auto visit = [&](auto& self, GameObject* o) -> void {
            if (!o->activeSelf()) return;
            if (auto* r = o->GetComponent<MeshRenderer>(); r && r->enabled() && r->mesh()) {
                const Vector3 a = r->mesh()->boundsMin(), b = r->mesh()->boundsMax();
                for (int corner = 0; corner < 8; ++corner) {
                    const Vector3 local(corner & 1 ? b.x : a.x, corner & 2 ? b.y : a.y,
                                        corner & 4 ? b.z : a.z);
                    const Vector3 p = camera->WorldToScreenPoint(o->transform().TransformPoint(local), w, h);
                    if (p.z <= 0.0f) continue;
                    const Vector2 s(p.x, h - p.y);
                    lo = glm::min(lo, s);
                    hi = glm::max(hi, s);
                }
            }
            for (auto& child : o->children()) self(self, child.get());
        };
        for (GameObject* o : objects) visit(visit, o);
        return UiRect::MinMax(glm::max(lo, Vector2(0.0f)), glm::min(hi, Vector2(w, h)));
    }
};

TEST_F(DrivingScreenLayoutTest, NothingOnTheDrivingScreenIsDrawnOverTheTruckOrItsTrailer) {
    const std::vector<std::pair<int, int>> sizes = {{800, 600}, {1280, 720}, {1600, 720}, {2400, 1080}};
    for (const auto& [width, height] : sizes) {
        {
            SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
            TearDown();
            SetUp();
            UiScreen::SetSize(width, height);
            PlayerData::settings.SetActiveCamera(0);
            Select("mimas", "trailer_timber_hitch_single");
            LoadWorld();
            ASSERT_TRUE(StepUntil([] { return TripLog::Count("VehicleReady") == 1; }, 120));
            Step(30);  // the orbit camera settles behind the truck
            ASSERT_TRUE(TripLog::truck && TripLog::trailer);
            const UiRect rig = OnScreen({TripLog::truck.get(), TripLog::trailer.get()});
            ASSERT_GT(rig.width * rig.height, 0.0f) << "the rig is out of sight";
            for (const UiDrawItem& item : UiTree::DrawList()) {
                const UiRect shown = item.element.clipped
                                         ? item.element.screenRect.Intersect(item.element.screenClip)
                                         : item.element.screenRect;
                const UiRect overlap = shown.Intersect(rig);
                EXPECT_FALSE(overlap.width > 0.5f && overlap.height > 0.5f)
                    << item.element.object->name() << " (" << shown.x << "," << shown.y << " " << shown.width
                    << "x" << shown.height << ") over the rig at (" << rig.x << "," << rig.y << " "
                    << rig.width << "x" << rig.height << ")";
            }
        }
    }
}

}  // namespace
