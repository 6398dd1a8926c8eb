#pragma once
#include "platform/audio/AudioClip.h"
#include "platform/runtime/Component.h"

// Plays a clip on the AudioSystem: once or looped, at its own volume (times the global one).
// Without a device, playback is timed so isPlaying() turns false when the clip would have ended.
// Disabling the source or deactivating its object stops it. Main thread only.
class AudioSource : public Component {
public:
    const AudioClipPtr& clip() const { return clip_; }
    void SetClip(AudioClipPtr clip);
    float volume() const { return volume_; }
    void SetVolume(float volume);
    bool loop() const { return loop_; }
    void SetLoop(bool loop) { loop_ = loop; }
    bool playOnAwake() const { return playOnAwake_; }
    void SetPlayOnAwake(bool value) { playOnAwake_ = value; }

    // Starts the clip from the beginning (stopping what this source played before). No clip,
    // or a disabled source: nothing.
    void Play();
    void Stop();
    bool isPlaying() const;
    // Plays `clip` once on its own channel without touching the source's clip.
    void PlayOneShot(const AudioClipPtr& clip, float volumeScale = 1.0f);

protected:
    void OnEnable() override;
    void OnDisable() override { Stop(); }

private:
    AudioClipPtr clip_;
    AudioClipPtr playing_;
    float volume_ = 1.0f;
    bool loop_ = false;
    bool playOnAwake_ = false;
    bool started_ = false;
    int channel_ = -1;
    double startedAt_ = 0.0;
};
