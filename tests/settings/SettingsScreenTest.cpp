// The settings screen in the garage, started from the start-up scene as the program does: what
// its controls store, what they announce, and what the settings manager then hands the renderer
// and the audio output.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/scenes/GarageScreen.h"
#include "core/events/SettingsEvents.h"
#include "core/ui/Switch.h"
#include "garage/GarageSceneFixture.h"
#include "platform/audio/AudioSystem.h"
#include "platform/render/RenderSettings.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "save/VehicleData.h"
#include "settings/SettingsManager.h"

namespace {

// Kept outside the fixture because the subscriber is a plain function, which has no access to a
// test's members; SetUp empties it so no test sees another's values.
std::vector<int> distancesHeard;
void HearDistance(int value) {
    distancesHeard.push_back(value);
}

// The renderer settings and the audio output are class-wide, so they are reset around each test:
// after the base SetUp, and before the base TearDown. The helpers read lit buttons by their sprite
// and compare the whole renderer state at once.
class SettingsScreenTest : public GarageSceneTest {
protected:
    void SetUp() override {
        GarageSceneTest::SetUp();
        RenderSettings::ResetForTests();
        AudioSystem::Get().ResetForTests();
        distancesHeard.clear();
    }
    void TearDown() override {
        RenderSettings::ResetForTests();
        AudioSystem::Get().ResetForTests();
        GarageSceneTest::TearDown();
    }
    // A missing control or image gives a text naming it, such as "<no image SetQualityPreset:2>",
    // so a comparison fails with a readable message and no null pointer is followed.
    static std::string Sprite(const std::string& name) {
        GameObject* o = UiFind::Control(name);
        Image* image = o ? o->GetComponent<Image>() : nullptr;
        return image ? image->sprite() : "<no image " + name + ">";
    }
    // Which preset button is lit; "" when none or several are.
    static std::string LitPreset() {
        std::string lit;
        // Buttons 0 to 2 are the fixed presets and 3 is custom. A second orange one ends the
        // search with "", which equals no button name.
        for (int i = 0; i < 4; ++i) {
            const std::string name = "SetQualityPreset:" + std::to_string(i);
            if (Sprite(name) == kOrangeButtonSprite) {
                if (!lit.empty()) return "";
                lit = name;
            } else {
                // Unlit has to mean gray: any other sprite, or a missing button, is reported here
                // even if the one lit button is right.
                EXPECT_EQ(Sprite(name), kGrayButtonSprite) << name;
            }
        }
        return lit;
    }
    static void ExpectRenderer(float scale, int fps, int samples, bool shadows, int resolution,
                               float distance) {
        const RenderSettings& r = RenderSettings::Current();
        EXPECT_FLOAT_EQ(r.renderScale(), scale);
        EXPECT_EQ(r.targetFrameRate(), fps);
        EXPECT_EQ(r.msaaSampleCount(), samples);
        EXPECT_EQ(r.mainLightCastShadows(), shadows);
        EXPECT_EQ(r.mainLightShadowmapResolution(), resolution);
        EXPECT_FLOAT_EQ(r.shadowDistance(), distance);
    }
};

// The renderer's state before start-up is made different from every expected result, so each
// value seen afterwards was put there by the settings manager.
void ScrambleRenderer() {
    // For example, 144 frames is neither the 30 nor the 60 the manager sets, and a scale of 1.7 is
    // neither 0.75 nor 0.6.
    RenderSettings& r = RenderSettings::Current();
    r.SetRenderScale(1.7f);
    r.SetTargetFrameRate(144);
    r.SetMsaaSampleCount(2);
    r.SetMainLightCastShadows(false);
    r.SetMainLightShadowmapResolution(4096);
    r.SetShadowDistance(7.0f);
    AudioSystem::Get().SetVolume(0.05f);
}

TEST_F(SettingsScreenTest, StartUpAppliesTheStoredValuesOrTheMediumDefaults) {
    ScrambleRenderer();
    OpenGarage();
    // Nothing was stored, so these are the defaults of preset 1: the frame-rate limit is on,
    // giving 30, and shadows use a 512 map out to 50.
    ExpectRenderer(0.75f, 30, 1, true, 512, 50.0f);
    EXPECT_FLOAT_EQ(AudioSystem::Get().volume(), 1.0f);
    EXPECT_EQ(PlayerData::settings.QualityPreset(), 1);
}

TEST_F(SettingsScreenTest, StartUpAppliesStoredCustomValues) {
    // Stored before the garage opens, since this test is about what start-up reads, not about
    // later changes.
    SettingsData& s = PlayerData::settings;
    s.SetQualityPreset(3);
    s.SetSoundVolume(0.4f);
    s.SetMusicVolume(0.9f);
    s.SetRenderScale(0.6f);
    s.SetLimitFPS(false);
    s.SetAntiAliasing(3);
    s.SetEnableShadows(false);
    s.SetShadowsQuality(0);  // the smallest map, not 512
    s.SetShadowsDistance(120);
    ScrambleRenderer();
    OpenGarage();
    // The stored values are steps, not renderer units: anti-aliasing 3 becomes 8 samples, shadow
    // quality 0 becomes a 256 map, and the limit switched off gives 60 frames. The map size is
    // handed over even though shadows are off.
    ExpectRenderer(0.6f, 60, 8, false, 256, 120.0f);
    EXPECT_FLOAT_EQ(AudioSystem::Get().volume(), 0.4f);  // the sound volume; music governs nothing
}

TEST_F(SettingsScreenTest, EachPresetStoresItsValuesAndTheManagerAppliesThem) {
    struct Case {
        int preset;
        float scale;
        int antiAliasing, samples;
        bool shadows;
        int quality, resolution, distance;
    };
    // Each row pairs the stored step with what the renderer gets: anti-aliasing 0 and 2 give 1 and
    // 4 samples, shadow quality 0, 1 and 2 give maps of 256, 512 and 1024. Preset 0 switches
    // shadows off and also stores distance 0.
    const std::vector<Case> cases = {{0, 0.5f, 0, 1, false, 0, 256, 0},
                                     {1, 0.75f, 0, 1, true, 1, 512, 50},
                                     {2, 1.0f, 2, 4, true, 2, 1024, 80}};
    for (const Case& c : cases) {
        SCOPED_TRACE("preset " + std::to_string(c.preset));
        // From a custom state unlike every preset, with the frame-rate limit off.
        SettingsData& s = PlayerData::settings;
        s.SetQualityPreset(3);
        s.SetRenderScale(0.6f);
        s.SetLimitFPS(false);
        s.SetAntiAliasing(1);
        // The opposite of what the preset stores, so the tap has to change it. The other values
        // differ from all three rows too: anti-aliasing 1, quality 3 and distance 120 appear in
        // none.
        s.SetEnableShadows(!c.shadows);
        s.SetShadowsQuality(3);
        s.SetShadowsDistance(120);
        OpenGarage();
        Play("tap Open:SettingsUI\ntap OpenSection:1\n");
        // Custom has to be lit before the tap, or the later check could pass without the button
        // having done anything.
        EXPECT_EQ(LitPreset(), "SetQualityPreset:3");
        Play("tap SetQualityPreset:" + std::to_string(c.preset) + "\n");

        EXPECT_EQ(s.QualityPreset(), c.preset);
        EXPECT_EQ(LitPreset(), "SetQualityPreset:" + std::to_string(c.preset));
        EXPECT_FLOAT_EQ(s.RenderScale(), c.scale);
        EXPECT_EQ(s.AntiAliasing(), c.antiAliasing);
        EXPECT_EQ(s.EnableShadows(), c.shadows);
        EXPECT_EQ(s.ShadowsQuality(), c.quality);
        EXPECT_EQ(s.ShadowsDistance(), c.distance);
        // The frame-rate limit is the player's and stays off.
        EXPECT_FALSE(s.LimitFPS());
        EXPECT_FALSE(UiFind::Control("limitFpsSwitch")->GetComponent<Switch>()->IsOn());
        // 60 in every row, because the limit was switched off beforehand and no preset switches it
        // back on.
        ExpectRenderer(c.scale, 60, c.samples, c.shadows, c.resolution, static_cast<float>(c.distance));

        // Opened again, the screen shows the stored preset, not custom.
        Play("tap SettingsUI/Close\ntap Open:SettingsUI\ntap OpenSection:1\n");
        EXPECT_EQ(s.QualityPreset(), c.preset);
        EXPECT_EQ(LitPreset(), "SetQualityPreset:" + std::to_string(c.preset));
        // Resets by hand so the next row starts from a fresh application. The framework's own
        // TearDown after the loop then matches the last SetUp.
        TearDown();
        SetUp();
    }
}

// A stored preset that is none of the four (a damaged or hand-edited save): the game applies the
// stored single values, so the screen shows those, lit as custom, the store says custom from then
// on, and nothing the renderer uses changes on opening. The last case moves no slider on opening.
TEST_F(SettingsScreenTest, AStoredPresetOutsideTheFourOpensAsCustomWithTheAppliedValues) {
    struct Case {
        int preset;
        float scale;
        int antiAliasing, samples;
        bool shadows;
        int quality, resolution, distance;
    };
    // The first four rows vary only the preset, on both sides of the valid range 0 to 3. The last
    // holds the values preset 0 would store, yet still has to open as custom.
    const std::vector<Case> cases = {{-1, 0.6f, 3, 8, false, 0, 256, 120},
                                     {4, 0.6f, 3, 8, false, 0, 256, 120},
                                     {7, 0.6f, 3, 8, false, 0, 256, 120},
                                     {1000, 0.6f, 3, 8, false, 0, 256, 120},
                                     {7, 0.5f, 0, 1, false, 0, 256, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE("stored preset " + std::to_string(c.preset) + ", scale " + std::to_string(c.scale));
        SettingsData& s = PlayerData::settings;
        s.SetQualityPreset(c.preset);
        s.SetRenderScale(c.scale);
        s.SetLimitFPS(false);
        s.SetAntiAliasing(c.antiAliasing);
        s.SetEnableShadows(c.shadows);
        s.SetShadowsQuality(c.quality);
        s.SetShadowsDistance(c.distance);
        OpenGarage();
        const float distance = static_cast<float>(c.distance);
        // Taken before the screen opens; the same check at the end of the round shows that opening
        // it changed nothing in the renderer.
        ExpectRenderer(c.scale, 60, c.samples, c.shadows, c.resolution, distance);
        Play("tap Open:SettingsUI\ntap OpenSection:1\n");
        EXPECT_EQ(LitPreset(), "SetQualityPreset:3");
        // Opening alone rewrites the store, with no control touched: a stored 7 or -1 reads 3 from
        // here on.
        EXPECT_EQ(s.QualityPreset(), 3);
        auto value = [](const std::string& name) {
            return UiFind::Control(name)->GetComponent<Slider>()->value();
        };
        // The scale slider works in percent, so a stored 0.6 shows as 60; the other three sliders
        // carry the stored number itself.
        EXPECT_FLOAT_EQ(value("renderScaleSlider"), c.scale * 100.0f);
        EXPECT_FLOAT_EQ(value("antiAliasingSlider"), static_cast<float>(c.antiAliasing));
        EXPECT_FLOAT_EQ(value("shadowsQualitySlider"), static_cast<float>(c.quality));
        EXPECT_FLOAT_EQ(value("shadowsDistanceSlider"), distance);
        EXPECT_EQ(UiFind::Control("enableShadowsSwitch")->GetComponent<Switch>()->IsOn(), c.shadows);
        EXPECT_FALSE(UiFind::Control("limitFpsSwitch")->GetComponent<Switch>()->IsOn());
        ExpectRenderer(c.scale, 60, c.samples, c.shadows, c.resolution, distance);
        TearDown();
        SetUp();
    }
}

TEST_F(SettingsScreenTest, MovingAGraphicsSliderStoresAnnouncesAppliesAndMakesThePresetCustom) {
    OpenGarage();
    SettingsEvents::current->OnShadowsDistanceChanged.Subscribe(&HearDistance);
    // Starts from preset 2, which stores distance 80, so moving to 100 is a real change and the
    // preset has something to turn custom from.
    Play("tap Open:SettingsUI\ntap OpenSection:1\ntap SetQualityPreset:2\n");
    // Drops whatever choosing the preset announced; the list must then hold exactly one entry, so
    // announcing the slider's move twice would fail.
    distancesHeard.clear();
    Play("slide shadowsDistanceSlider 100\n");
    EXPECT_EQ(distancesHeard, std::vector<int>{100});
    EXPECT_EQ(PlayerData::settings.ShadowsDistance(), 100);
    EXPECT_FLOAT_EQ(RenderSettings::Current().shadowDistance(), 100.0f);
    EXPECT_EQ(PlayerData::settings.QualityPreset(), 3);
    EXPECT_EQ(LitPreset(), "SetQualityPreset:3");
    EXPECT_EQ(Text("shadowsDistanceSliderRow/valueText"), "100 m");
    // The other high values stay as the preset left them.
    EXPECT_EQ(RenderSettings::Current().mainLightShadowmapResolution(), 1024);
    // Taken off with the same function pointer, so the channel does not keep calling into the list
    // after this test.
    SettingsEvents::current->OnShadowsDistanceChanged.Unsubscribe(&HearDistance);
}

// Each graphics control but the frame-rate switch turns the preset into custom once touched.
TEST_F(SettingsScreenTest, EveryOtherGraphicsControlMakesThePresetCustom) {
    // Each touch moves away from what preset 2 stores: shadows on, scale 100 percent,
    // anti-aliasing 2, shadow quality 2, distance 80. A slide to the value already shown would
    // prove nothing.
    for (const char* touch :
         {"tap enableShadowsSwitch", "slide renderScaleSlider 90", "slide antiAliasingSlider 3",
          "slide shadowsQualitySlider 3", "slide shadowsDistanceSlider 20"}) {
        SCOPED_TRACE(touch);
        OpenGarage();
        Play("tap Open:SettingsUI\ntap OpenSection:1\ntap SetQualityPreset:2\n");
        // Stops the test if the preset did not take, since custom being lit afterwards would then
        // say nothing about the touch.
        ASSERT_EQ(LitPreset(), "SetQualityPreset:2");
        Play(std::string(touch) + "\n");
        EXPECT_EQ(PlayerData::settings.QualityPreset(), 3);
        EXPECT_EQ(LitPreset(), "SetQualityPreset:3");
        TearDown();
        SetUp();
    }
}

TEST_F(SettingsScreenTest, TheFrameRateSwitchLeavesThePresetAlone) {
    OpenGarage();
    Play("tap Open:SettingsUI\ntap OpenSection:1\ntap SetQualityPreset:2\n");
    // On a fresh save the limit is on, so the single tap below switches it off, and 30 becoming 60
    // is visible.
    ASSERT_EQ(RenderSettings::Current().targetFrameRate(), 30);
    Play("tap limitFpsSwitch\n");
    EXPECT_FALSE(PlayerData::settings.LimitFPS());
    EXPECT_EQ(RenderSettings::Current().targetFrameRate(), 60);  // at once
    EXPECT_EQ(PlayerData::settings.QualityPreset(), 2);
    EXPECT_EQ(LitPreset(), "SetQualityPreset:2");
    // Choosing the preset that is shown again moves nothing.
    Play("tap SetQualityPreset:2\n");
    // The limit belongs to no preset, so choosing one must not bring back 30.
    EXPECT_EQ(RenderSettings::Current().targetFrameRate(), 60);
    EXPECT_EQ(PlayerData::settings.QualityPreset(), 2);
}

TEST_F(SettingsScreenTest, TheSoundSectionStoresVolumesAndTheUnits) {
    VehicleData("mimas").SetIsPurchased(true);
    // 1609 is chosen because it reads differently in the two units: 1.6 km, and just under one
    // mile, which rounds to 1.0 mi. It is stored before the garage opens, so the first reading
    // already shows it.
    VehicleData("mimas").SetOdometer(1609);
    OpenGarage();
    Play("tap ChangeUpperPanel:1\n");
    ASSERT_EQ(Text("odometer"), "1.6 km");
    // The sound section is the one shown on opening, so no section is tapped first. Both sliders
    // work in percent: 35 is stored as 0.35.
    Play("tap Open:SettingsUI\nslide soundVolumeSlider 35\nslide musicVolumeSlider 80\n");
    EXPECT_FLOAT_EQ(PlayerData::settings.SoundVolume(), 0.35f);
    EXPECT_FLOAT_EQ(AudioSystem::Get().volume(), 0.35f);
    EXPECT_FLOAT_EQ(PlayerData::settings.MusicVolume(), 0.8f);
    EXPECT_FLOAT_EQ(AudioSystem::Get().volume(), 0.35f);  // music governs no sound yet
    EXPECT_EQ(PlayerData::settings.QualityPreset(), 1);   // volumes are no graphics

    Play("tap measureSwitch\n");
    EXPECT_FALSE(PlayerData::settings.Measure());
    Play("tap SettingsUI/Close\n");
    // Read from the garage's own panel after the settings screen is closed, so the text was
    // redrawn without the garage being opened again.
    EXPECT_EQ(Text("odometer"), "1.0 mi");  // the garage heard the change
}

TEST_F(SettingsScreenTest, TheScreenOpensFromTheGarageOnItsFirstSectionAndCloses) {
    OpenGarage();
    EXPECT_FALSE(Shown("SettingsUI"));
    Play("tap Open:SettingsUI\n");
    EXPECT_TRUE(Shown("SettingsUI"));
    EXPECT_TRUE(Shown("soundVolumeSlider"));
    EXPECT_FALSE(Shown("renderScaleSlider"));
    // Section buttons are orange when open and blue when not, unlike the preset buttons, whose
    // unlit colour is gray.
    EXPECT_EQ(Sprite("OpenSection:0"), kOrangeButtonSprite);
    EXPECT_EQ(Sprite("OpenSection:1"), kBlueButtonSprite);
    Play("tap OpenSection:1\n");
    EXPECT_FALSE(Shown("soundVolumeSlider"));
    EXPECT_TRUE(Shown("renderScaleSlider"));
    EXPECT_EQ(Sprite("OpenSection:1"), kOrangeButtonSprite);
    // Closed with the second section open, so the next opening really has to return to the first
    // one.
    Play("tap SettingsUI/Close\n");
    EXPECT_FALSE(Shown("SettingsUI"));
    EXPECT_FALSE(Shown("renderScaleSlider"));
    // Each opening starts on the first section again.
    Play("tap Open:SettingsUI\n");
    EXPECT_TRUE(Shown("soundVolumeSlider"));
    EXPECT_FALSE(Shown("renderScaleSlider"));
}

}  // namespace
