/*
 * Checks the sound layer from a generated tone to a playing source: the WAV bytes a clip holds,
 * loading such files, and how a source's playing state follows its clip, its enabled flag, its
 * object and the system-wide pause. AudioSystem is one shared object, so the fixture resets it
 * around each test. A source also plays with no device open, its end then coming from stepped
 * time. Tests that do open a device expect SDL's dummy driver.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <fstream>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/runtime/GameObject.h"
#include "support/TestRuntime.h"

namespace {
class AudioTest : public RuntimeTest {
protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        AudioSystem::Get().ResetForTests();
    }
    void TearDown() override {
        // Reset while the runtime is still up, so no device or volume setting carries over into
        // the next test.
        AudioSystem::Get().ResetForTests();
        RuntimeTest::TearDown();
    }
    // The clip may be null, which is how a source with nothing to play is made.
    AudioSource* MakeSource(AudioClipPtr clip) {
        auto* source = GameObject::Create("Speaker")->AddComponent<AudioSource>();
        source->SetClip(std::move(clip));
        return source;
    }
};

// Forces SDL to look for an audio driver that does not exist, as on a machine with no sound.
class NoAudioDevice {
public:
    NoAudioDevice() {
        const char* v = std::getenv("SDL_AUDIODRIVER");
        // Kept apart from the value because a variable that was unset must be removed again, not
        // restored as an empty one.
        had_ = v != nullptr;
        // Copied, since the pointer from getenv may no longer be valid after the setenv below.
        if (v) old_ = v;
        setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    }
    ~NoAudioDevice() {
        if (had_)
            setenv("SDL_AUDIODRIVER", old_.c_str(), 1);
        else
            unsetenv("SDL_AUDIODRIVER");
    }

private:
    bool had_ = false;
    std::string old_;
};

TEST_F(AudioTest, ToneIsAValidWavOfItsLength) {
    const auto clip = AudioClip::Tone(880.0f, 0.25f);
    EXPECT_NEAR(clip->length(), 0.25f, 1e-4f);
    // SDL reads our WAV back: 16-bit mono at the rate we wrote, one sample per 1/44100 s.
    SDL_AudioSpec wav;
    Uint8* buffer = nullptr;
    Uint32 bytes = 0;
    // The 1 makes SDL close the memory stream itself, on failure too; the sample buffer is the
    // caller's to release with SDL_FreeWAV.
    ASSERT_NE(SDL_LoadWAV_RW(SDL_RWFromConstMem(clip->wav().data(), static_cast<int>(clip->wav().size())), 1,
                             &wav, &buffer, &bytes),
              nullptr)
        << SDL_GetError();
    EXPECT_EQ(wav.freq, 44100);
    EXPECT_EQ(wav.channels, 1);
    EXPECT_EQ(wav.format, AUDIO_S16LSB);
    // 0.25 s at 44100 samples a second is 11025 samples, each two bytes long, so 22050 bytes.
    EXPECT_EQ(bytes, 11025u * 2);
    // Fades in from silence and reaches the asked amplitude in the middle.
    const auto* samples = reinterpret_cast<const int16_t*>(buffer);
    EXPECT_EQ(samples[0], 0);
    int peak = 0;
    for (Uint32 i = 0; i < bytes / 2; ++i) peak = std::max(peak, std::abs(static_cast<int>(samples[i])));
    // The default amplitude is half of the 16-bit range, 32768 / 2; the margin allows for samples
    // that fall just beside the crest of the wave.
    EXPECT_NEAR(peak, 16384, 200);
    SDL_FreeWAV(buffer);
}

TEST_F(AudioTest, WavFilesLoadAndBadFilesAreRefusedWithAWarning) {
    TempDir dir;
    const auto tone = AudioClip::Tone(440.0f, 0.5f, 0.5f, 22050);
    {
        // The inner block closes both streams at its end, so the bytes are flushed to disk before
        // the files are read.
        std::ofstream out(dir.file("beep.wav"), std::ios::binary);
        out.write(reinterpret_cast<const char*>(tone->wav().data()),
                  static_cast<std::streamsize>(tone->wav().size()));
        std::ofstream bad(dir.file("bad.wav"));
        bad << "not a sound";
    }
    const auto loaded = AudioClip::FromWavFile(dir.file("beep.wav"));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->name(), "beep.wav");
    EXPECT_NEAR(loaded->length(), 0.5f, 1e-3f);
    EXPECT_EQ(AudioClip::FromWavFile(dir.file("bad.wav")), nullptr);
    EXPECT_EQ(AudioClip::FromWavFile(dir.file("missing.wav")), nullptr);
    // One warning each for the file with the wrong content and the file that is absent.
    EXPECT_EQ(CountLogged("Sound not loaded"), 2u);
}

TEST_F(AudioTest, WithoutADeviceItWarnsAndPlaysSilently) {
    {
        // The changed environment is needed only while Open looks for a driver; leaving the block
        // restores it.
        NoAudioDevice none;
        EXPECT_FALSE(AudioSystem::Get().Open());
    }
    EXPECT_TRUE(Logged("No audio device, running silent"));
    EXPECT_FALSE(AudioSystem::Get().isOpen());
    auto* source = MakeSource(AudioClip::Tone(440.0f, 0.5f));
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    StepSeconds(0.3);
    EXPECT_TRUE(source->isPlaying());
    // Pausing all sound holds the silent playback too.
    AudioSystem::Get().Pause();
    // Twice the clip's length passes here without counting. The 0.3 s before the pause and the 0.3
    // s after it make 0.6 s, which is past the clip's 0.5 s.
    StepSeconds(1.0);
    EXPECT_TRUE(source->isPlaying());
    AudioSystem::Get().Resume();
    StepSeconds(0.3);
    EXPECT_FALSE(source->isPlaying()) << "ended after its length of unpaused time";
}

TEST_F(AudioTest, PlaysOnTheDummyDevice) {
    ASSERT_TRUE(AudioSystem::Get().Open()) << "tests run with SDL_AUDIODRIVER=dummy";
    // Long enough that the clip cannot run out between the checks below.
    auto* source = MakeSource(AudioClip::Tone(440.0f, 5.0f));
    source->SetVolume(0.5f);
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    source->SetLoop(true);
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    // Deactivating the object stops its sound.
    source->gameObject()->SetActive(false);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioTest, VolumeIsClampedAndSurvivesReopening) {
    auto& audio = AudioSystem::Get();
    // NaN is tried because it fails every ordered comparison and so slips through a plain min and
    // max clamp; it has to come out as 0.
    for (auto [asked, got] : {std::pair{0.35f, 0.35f}, {-1.0f, 0.0f}, {3.0f, 1.0f}, {NAN, 0.0f}}) {
        audio.SetVolume(asked);
        EXPECT_FLOAT_EQ(audio.volume(), got) << asked;
    }
    // Set while the device is closed, so Open must keep the value and not start from a default.
    audio.SetVolume(0.25f);
    ASSERT_TRUE(audio.Open());
    EXPECT_FLOAT_EQ(audio.volume(), 0.25f);
    audio.Close();
    EXPECT_FALSE(audio.isOpen());
}

TEST_F(AudioTest, NothingPlaysWithoutAClipOrWhileDisabled) {
    auto* source = MakeSource(nullptr);
    source->Play();
    EXPECT_FALSE(source->isPlaying());
    source->SetClip(AudioClip::Tone(300.0f, 1.0f));
    source->SetEnabled(false);
    source->Play();
    EXPECT_FALSE(source->isPlaying());
    source->SetEnabled(true);
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    source->SetClip(AudioClip::Tone(600.0f, 1.0f));
    EXPECT_FALSE(source->isPlaying()) << "a new clip stops the old one";
}

TEST_F(AudioTest, PlayOnAwakeStartsWhenEnabled) {
    auto* object = GameObject::Create("Jingle");
    // Inactive from the start, so the clip and the flag are both in place before the object first
    // becomes active.
    object->SetActive(false);
    auto* source = object->AddComponent<AudioSource>();
    source->SetClip(AudioClip::Tone(500.0f, 1.0f));
    source->SetPlayOnAwake(true);
    EXPECT_FALSE(source->isPlaying());
    object->SetActive(true);
    EXPECT_TRUE(source->isPlaying());
}
}  // namespace
