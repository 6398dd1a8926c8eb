// Frames per second of a world-sized scene on the desktop backend: the 200 m terrain grid, 40 road
// segments, 150 buildings, a truck with three trailers and 30 cargo units, 20 traffic cars, at
// 1280x720 under each quality preset. Frames end with glFinish so the figure is what the GPU
// (llvmpipe without a display) really takes. LP_NUM_THREADS defaults to 2 here, like CI.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <random>

#include <glm/gtc/quaternion.hpp>

#include "platform/desktop/DesktopBackend.h"
#include "platform/log/EngineLog.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ProceduralMeshes.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/gl/SceneRenderer.h"
#include "platform/render/gl/UiRenderer.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiFactory.h"

namespace {
// Before any GL library is loaded: llvmpipe reads its thread count once.
const bool kEnvironment = [] {
    // The last argument, 0, keeps a value already set in the environment, so a run can be given
    // another thread count or video driver from the shell.
    setenv("LP_NUM_THREADS", "2", 0);
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    // With the on-disk shader cache off, shaders are compiled afresh in each process, and the
    // unmeasured frames in RenderScene absorb that cost.
    setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);
    return true;
}();

// The two objects the frame loop moves. Everything else is placed once by BuildWorld, or hangs
// under the truck and follows it.
struct World {
    GameObject* truck = nullptr;
    GameObject* camera = nullptr;
};

// Terrain, roads and buildings are passed as static because they never move after BuildWorld.
// Vehicle parts and cargo are not, since the truck's whole train is moved each frame.
MeshRenderer* Add(GameObject* o, const MeshPtr& mesh, const MaterialPtr& material, bool isStatic,
                  bool casts) {
    auto* r = o->AddComponent<MeshRenderer>(mesh, material);
    r->SetStatic(isStatic);
    r->SetCastShadows(casts);
    return r;
}

// Builds a vehicle under an unscaled root at ground level. The size goes on the body child alone,
// so it does not stretch the wheels or anything later parented to the root.
GameObject* Vehicle(const std::string& name, const Vector3& at, const Vector3& size, const MaterialPtr& paint,
                    const MeshPtr& body, const MeshPtr& wheel, const MaterialPtr& rubber) {
    auto* root = GameObject::Create(name);
    root->transform().SetPosition(at);
    auto* shell = GameObject::Create("Body", root);
    // Leaves half a metre under the body: a truck 3 m high is centred at 2.0 and spans 0.5 to 3.5.
    shell->transform().SetLocalPosition(Vector3(0, size.y / 2 + 0.5f, 0));
    shell->transform().SetLocalScale(size);
    Add(shell, body, paint, false, true);
    for (int i = 0; i < 4; ++i) {
        // i % 2 picks the side and i / 2 the end. For the 2.5 by 6 m truck, wheel 1 sits at x =
        // 1.25, z = -2.1 and wheel 2 at x = -1.25, z = 2.1. The height of 0.5 matches the wheel
        // mesh's radius, so the tyres touch the ground.
        auto* w = GameObject::Create("Wheel", root);
        w->transform().SetLocalPosition(
            Vector3((i % 2 ? 1.0f : -1.0f) * size.x / 2, 0.5f, (i / 2 ? 1.0f : -1.0f) * size.z * 0.35f));
        // Lays the cylinder on its side so that its axis runs across the vehicle.
        w->transform().SetLocalEulerAngles(Vector3(0, 0, 90));
        Add(w, wheel, rubber, false, true);
    }
    return root;
}

World BuildWorld() {
    World world;
    // The fixed seed gives every case the same buildings and cars, so their figures can be
    // compared. All draws share one sequence: an extra u(rng) call changes everything placed after
    // it.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> u(0.0f, 1.0f);
    const MeshPtr box = ProceduralMeshes::Box();
    const MeshPtr wheel = ProceduralMeshes::Cylinder(0.5f, 0.4f, 12);
    const auto grass = Material::Create(Material::Rgb(96, 140, 70));
    const auto asphalt = Material::Create(Material::Rgb(60, 60, 64));
    const auto rubber = Material::Create(Material::Rgb(25, 25, 25));
    const auto cargo = Material::Create(Material::Rgb(150, 105, 60));

    auto* terrain = GameObject::Create("Terrain");
    Add(terrain, ProceduralMeshes::Plane(200, 200, 40, 40), grass, true, false);

    // A grid of roads: 40 segments of 50 m on the lines x, z = -75, -25, 25, 75.
    for (int i = 0; i < 40; ++i) {
        // For i = 22, line is 25 and from is -50, and the segment runs along x: from x = -50 to 0
        // at z = 25.
        const float line = -75.0f + 50.0f * static_cast<float>(i % 4);
        const float from = -100.0f + 50.0f * static_cast<float>((i / 4) % 4);
        const bool alongZ = i < 20 || i >= 36;
        auto* road = GameObject::Create("Road");
        // Raised 3 cm over the terrain, which lies at height 0, so the two surfaces do not fight
        // for the same depth.
        road->transform().SetPosition(Vector3(0, 0.03f, 0));
        std::vector<Vector3> pts;
        // Both ends are included: six points 10 m apart span 50 m, and neighbouring segments meet
        // at a shared end.
        for (int k = 0; k <= 5; ++k) {
            const float t = from + 10.0f * static_cast<float>(k);
            pts.push_back(alongZ ? Vector3(line, 0, t) : Vector3(t, 0, line));
        }
        Add(road, ProceduralMeshes::RoadStrip(pts, 8.0f), asphalt, true, false);
    }
    // Six buildings in each of the 5 x 5 blocks between the roads, clear of the carriageways.
    for (int i = 0; i < 150; ++i) {
        auto* b = GameObject::Create("Building");
        // i / 6 is the block number, its remainder by 5 the column and its quotient the row.
        // Building 40 is in block 6, so it stands around (-50, -50), shifted by up to 12 m each
        // way.
        const float bx = -100.0f + 50.0f * static_cast<float>((i / 6) % 5);
        const float bz = -100.0f + 50.0f * static_cast<float>((i / 6) / 5);
        const Vector3 size(6 + 10 * u(rng), 4 + 14 * u(rng), 6 + 10 * u(rng));
        b->transform().SetPosition(
            Vector3(bx + 24.0f * (u(rng) - 0.5f), size.y / 2, bz + 24.0f * (u(rng) - 0.5f)));
        b->transform().SetLocalScale(size);
        b->transform().SetEulerAngles(Vector3(0, 20 * u(rng), 0));
        // Each building gets a material of its own, so the scene holds 150 of them beside the few
        // shared ones.
        Add(b, box,
            Material::Create(Vector4(0.5f + 0.4f * u(rng), 0.5f + 0.3f * u(rng), 0.5f + 0.3f * u(rng), 1)),
            true, true);
    }

    world.truck = Vehicle("Truck", Vector3(-25, 0, -90), Vector3(2.5f, 3.0f, 6.0f),
                          Material::Create(Material::Rgb(200, 40, 30)), box, wheel, rubber);
    for (int t = 0; t < 3; ++t) {
        auto* trailer =
            Vehicle("Trailer", Vector3(0, 0, -9.0f * static_cast<float>(t + 1)), Vector3(2.5f, 1.0f, 8.0f),
                    Material::Create(Material::Rgb(120, 120, 130)), box, wheel, rubber);
        // With false, the position set above is kept as an offset from the truck, which puts the
        // trailers 9, 18 and 27 m behind it. Moving the truck then carries trailers and cargo
        // along.
        trailer->SetParent(world.truck, false);
        for (int c = 0; c < 10; ++c) {
            auto* unit = GameObject::Create("Logs", trailer);
            // Two columns by five rows: unit 7 is in the right column, fourth row, at x = 0.6, z =
            // 1.2. The steps of 1.2 and 1.4 m leave 0.2 m between units.
            unit->transform().SetLocalPosition(Vector3(-0.6f + 1.2f * static_cast<float>(c % 2), 2.2f,
                                                       -3.0f + 1.4f * static_cast<float>(c / 2)));
            unit->transform().SetLocalScale(Vector3(1.0f, 0.8f, 1.2f));
            Add(unit, box, cargo, false, true);
        }
    }
    for (int i = 0; i < 20; ++i) {
        // Odd cars take the road at x = 25, even ones that at -25, and i % 4 picks the side of its
        // centre line. Car 5 stands at x = 27, z = -45. The cars stay parked but are not marked
        // static.
        const float lane = i % 2 ? 25.0f : -25.0f;
        Vehicle("Car", Vector3(lane + (i % 4 < 2 ? 2.0f : -2.0f), 0, -90.0f + 9.0f * static_cast<float>(i)),
                Vector3(1.8f, 1.4f, 4.2f), Material::Create(Vector4(u(rng), u(rng), u(rng), 1)), box, wheel,
                rubber);
    }

    world.camera = GameObject::Create("Camera");
    auto* cam = world.camera->AddComponent<Camera>();
    cam->SetFieldOfView(60.0f);
    // Far enough to take in the whole 200 m ground even when the camera is furthest back, at z =
    // -135.
    cam->SetFarClipPlane(400.0f);
    auto* sun = GameObject::Create("Sun");
    // The light shines along its forward axis, here steeply down. quatLookAtLH expects a unit
    // direction, hence the normalize.
    sun->transform().SetRotation(glm::quatLookAtLH(glm::normalize(Vector3(0.4f, -1.0f, 0.6f)), math::Up));
    sun->AddComponent<Light>();
    return world;
}

// A driving screen's worth of interface: 40 rectangles (a few of them translucent panels) and
// about 300 glyphs with coin icons.
void BuildInterface() {
    GameObject* canvas = UiFactory::Canvas("HudCanvas");
    for (int i = 0; i < 40; ++i) {
        // The first rectangle of each row of eight is a panel. At 420 wide against a column step
        // of 230 it overlaps its neighbour, so blending over other interface is part of the load.
        const bool panel = i % 8 == 0;
        ::Image* image =
            UiFactory::Image(canvas, "rect", i % 5 == 1 ? "coin" : "",
                             panel ? Color(0.08f, 0.1f, 0.12f, 0.6f) : Color::Rgba32(240, 140, 30));
        const float x = 40.0f + 230.0f * static_cast<float>(i % 8),
                    y = 40.0f + 200.0f * static_cast<float>(i / 8);
        UiFactory::Place(image, {0, 0}, {0, 0}, {0, 0}, {x, y}, panel ? Vector2(420, 180) : Vector2(180, 90));
    }
    for (int i = 0; i < 12; ++i) {
        ::Label* label = UiFactory::Label(canvas, "text", "Coins 12,500 <sprite=0> km/h", 40);
        // Two columns of six: label 7 lands at x = 960, y = 300.
        UiFactory::Place(
            label, {0, 0}, {0, 0}, {0, 0},
            {60.0f + 900.0f * static_cast<float>(i % 2), 60.0f + 80.0f * static_cast<float>(i / 2)},
            {800, 60});
    }
}

// The cases at the end fill this by position, so reordering or inserting a field silently changes
// what they measure. The last two fields have defaults and are given only by the cases that vary
// them.
struct Preset {
    float scale;
    int msaa;
    bool shadows;
    int resolution;
    float distance;
    DesktopOptions::LastFrame lastFrame = DesktopOptions::LastFrame::Auto;
    bool interface = true;
};

// Runs one case from scratch: backend, settings, world, warm-up, then the timed loop. The library
// may call it several times while it searches for an iteration count, so nothing may carry over
// between calls. The name is used for the screenshot file and should differ per case.
void RenderScene(benchmark::State& state, Preset preset, const char* name) {
    DesktopOptions options;
    options.width = 1280;
    options.height = 720;
    options.openAudio = false;
    // Game time advances by the same step however long a frame takes to draw.
    options.fixedFrameDelta = 1.0 / 60.0;
    options.lastFrame = preset.lastFrame;
    EngineLog::SetConsoleEnabled(false);
    Runtime::Get().ResetForTests();  // before the backend: a reset drops the runtime's hooks
    std::string error;
    auto backend = DesktopBackend::Create(options, &error);
    if (!backend) {
        state.SkipWithError(("no GL: " + error).c_str());
        return;
    }
    // These settings outlive a single case, so every field a preset varies is written each time,
    // even the shadow size and distance when shadows are off.
    auto& settings = RenderSettings::Current();
    settings.SetTargetFrameRate(0);
    settings.SetRenderScale(preset.scale);
    settings.SetMsaaSampleCount(preset.msaa);
    settings.SetMainLightCastShadows(preset.shadows);
    settings.SetMainLightShadowmapResolution(preset.resolution);
    settings.SetShadowDistance(preset.distance);
    World world = BuildWorld();
    if (preset.interface) BuildInterface();

    float z = -90.0f;
    auto frame = [&] {
        // The truck drives north along a road; the camera follows behind and above.
        z = z > 80.0f ? -90.0f : z + 0.25f;
        world.truck->transform().SetPosition(Vector3(-25, 0, z));
        const Vector3 eye(-25 + 7, 12, z - 45);
        world.camera->transform().SetPosition(eye);
        world.camera->transform().SetRotation(
            glm::quatLookAtLH(glm::normalize(Vector3(-25, 1, z + 5) - eye), math::Up));
        backend->BeginFrame();
        Runtime::Get().Frame(backend->FrameDelta());
        backend->EndFrame();
        backend->Finish();
    };
    for (int i = 0; i < 20; ++i) frame();  // shader compiles, batch build, first uploads
    for (auto _ : state) frame();
    // Unlike the fps, the counts below describe only the last frame drawn, so they depend on where
    // the truck was when the loop ended.
    const auto& stats = backend->sceneRenderer().stats();
    // kIsRate divides the iteration count by the measured time, which UseRealTime on each case
    // makes wall-clock time. Main-thread processor time would miss the work of the rasterizer's
    // threads.
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["draws"] = stats.drawCalls;
    state.counters["instances"] = stats.instances;
    state.counters["shadowDraws"] = stats.shadowDraws;
    state.counters["samples"] = stats.samples;
    state.counters["uiQuads"] = backend->uiRenderer().stats().quads;
    state.counters["uiBatches"] = backend->uiRenderer().stats().batches;
    // Shows which GL renderer produced the figures, since results from different ones do not
    // compare.
    state.SetLabel(backend->glRenderer());
    // HAULROAD_BENCH_SHOTS=DIR keeps each case's last frame, to see what was measured.
    if (const char* dir = std::getenv("HAULROAD_BENCH_SHOTS"))
        backend->SaveScreenshot(std::string(dir) + "/" + name + ".png");
    // Done while the backend still exists; it is released only when the function returns. The
    // pointers in world must not be used after this.
    Runtime::Get().ResetForTests();
}
}  // namespace

BENCHMARK_CAPTURE(RenderScene, Low, Preset{0.5f, 1, false, 256, 0.0f}, "Low")->UseRealTime()->MinTime(3.0);
BENCHMARK_CAPTURE(RenderScene, Medium, Preset{0.75f, 1, true, 512, 50.0f}, "Medium")
    ->UseRealTime()
    ->MinTime(3.0);
BENCHMARK_CAPTURE(RenderScene, High, Preset{1.0f, 4, true, 1024, 80.0f}, "High")->UseRealTime()->MinTime(3.0);
// The single levers, for comparison with the notes on software GL (all with the interface).
BENCHMARK_CAPTURE(RenderScene, Scale1NoShadows, Preset{1.0f, 1, false, 512, 0.0f}, "Scale1NoShadows")
    ->UseRealTime()
    ->MinTime(3.0);
// Differs from Scale1NoShadows only in having shadows, so the gap between the two is their cost.
BENCHMARK_CAPTURE(RenderScene, Scale1Shadows512At50, Preset{1.0f, 1, true, 512, 50.0f},
                  "Scale1Shadows512At50")
    ->UseRealTime()
    ->MinTime(3.0);
// Both shadow size and distance change from the case above, so the difference is their joint
// effect.
BENCHMARK_CAPTURE(RenderScene, Scale1Shadows1024At80, Preset{1.0f, 1, true, 1024, 80.0f},
                  "Scale1Shadows1024At80")
    ->UseRealTime()
    ->MinTime(3.0);
BENCHMARK_CAPTURE(RenderScene, Scale1Msaa4NoShadows, Preset{1.0f, 4, false, 512, 0.0f},
                  "Scale1Msaa4NoShadows")
    ->UseRealTime()
    ->MinTime(3.0);
// Auto is the default, spelled out only because the interface flag after it can be reached by
// position alone.
BENCHMARK_CAPTURE(RenderScene, MediumWithoutInterface,
                  Preset{0.75f, 1, true, 512, 50.0f, DesktopOptions::LastFrame::Auto, false},
                  "MediumWithoutInterface")
    ->UseRealTime()
    ->MinTime(3.0);
// Medium again with only the last-frame mode changed, to set beside the Medium case.
BENCHMARK_CAPTURE(RenderScene, MediumCopyingFrames,
                  Preset{0.75f, 1, true, 512, 50.0f, DesktopOptions::LastFrame::Copy}, "MediumCopyingFrames")
    ->UseRealTime()
    ->MinTime(3.0);
