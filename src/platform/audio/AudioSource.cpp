/*
 * Tracks one playback at a time through a channel number and `playing_`, a reference that keeps
 * the clip alive until Stop(). Play() first clears the old playback, then records the start time,
 * which isPlaying() compares with the clip's length when no device is open. One-shots are not
 * tracked, so Stop() does not reach them.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>

#include "platform/audio/AudioSystem.h"

// Setting the same clip again lets it play on.
void AudioSource::SetClip(AudioClipPtr clip) {
    if (clip != clip_) Stop();
    clip_ = std::move(clip);
}

void AudioSource::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    if (started_) AudioSystem::Get().SetChannelVolume(channel_, volume_);
}

void AudioSource::OnEnable() {
    if (playOnAwake_) Play();
}

void AudioSource::Play() {
    Stop();
    if (!clip_ || !isActiveAndEnabled()) return;
    playing_ = clip_;
    started_ = true;
    startedAt_ = AudioSystem::Get().playbackTime();
    channel_ = AudioSystem::Get().Play(*clip_, volume_, loop_);
}

void AudioSource::Stop() {
    // Only while the channel still plays our clip: once it ended, the mixer may have handed the
    // channel to another sound.
    if (started_ && playing_ && AudioSystem::Get().IsPlaying(channel_, *playing_))
        AudioSystem::Get().Stop(channel_);
    started_ = false;
    channel_ = -1;
    playing_.reset();
}

bool AudioSource::isPlaying() const {
    if (!started_ || !playing_) return false;
    AudioSystem& audio = AudioSystem::Get();
    if (audio.isOpen()) return audio.IsPlaying(channel_, *playing_);
    return loop_ || audio.playbackTime() - startedAt_ < playing_->length();
}

void AudioSource::PlayOneShot(const AudioClipPtr& clip, float volumeScale) {
    if (!clip || !isActiveAndEnabled()) return;
    AudioSystem::Get().Play(*clip, volume_ * std::clamp(volumeScale, 0.0f, 1.0f), false);
}
