#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>

#include "platform/audio/AudioClip.h"

struct Mix_Chunk;

// The game's audio output on SDL2_mixer: one global volume, pause and resume of everything,
// and channels playing clips. Without a device (Open failed, or never called, as headless)
// it runs silent: every call still succeeds and playback is only timed, so components behave
// the same. Main thread only.
class AudioSystem {
public:
    static AudioSystem& Get();

    // Opens the default device; false (with a warning logged) if there is none.
    bool Open();
    void Close();
    bool isOpen() const { return open_; }

    float volume() const { return volume_; }
    // Clamped to 0..1.
    void SetVolume(float volume);
    bool paused() const { return paused_; }
    void Pause();
    void Resume();

    // Starts `clip` once or looped at `volume` (0..1); the channel, or -1 when silent.
    int Play(const AudioClip& clip, float volume, bool loop);
    void Stop(int channel);
    void SetChannelVolume(int channel, float volume);
    // Whether `channel` still plays `clip` (a finished channel may be reused by another clip).
    bool IsPlaying(int channel, const AudioClip& clip) const;

    // Seconds of playback so far: unscaled game time, standing still while paused. Silent
    // playback is timed with it.
    double playbackTime() const;

    // The mixer's copy of a clip that is going away.
    void Forget(uint64_t clipId);
    // Closes the device and restores the defaults; tests only.
    void ResetForTests();

private:
    Mix_Chunk* ChunkFor(const AudioClip& clip);
    bool open_ = false;
    bool paused_ = false;
    float volume_ = 1.0f;
    double pausedAt_ = 0.0;
    double pausedTotal_ = 0.0;
    std::unordered_map<uint64_t, Mix_Chunk*> chunks_;
};
