/*
 * Wraps SDL_mixer behind one shared object that keeps its volume and pause state whether or not a
 * device is open. Play() turns a clip's WAV bytes into a mixer chunk on first use and caches it by
 * clip id, where IsPlaying() and Forget() find it again. Open() applies the stored state to the
 * new device. Close() drops the chunks, which are rebuilt from the clips when they are next
 * played.
 */
#include "platform/audio/AudioSystem.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "platform/log/EngineLog.h"
#include "platform/runtime/Time.h"

AudioSystem& AudioSystem::Get() {
    // Never destroyed: clips held by other class-wide tables (registered assets) may go after
    // it at exit, and their destructors still call Forget.
    static AudioSystem* system = new AudioSystem();
    return *system;
}

bool AudioSystem::Open() {
    if (open_) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        EngineLog::Write(LogSeverity::Warning,
                         std::string("No audio device, running silent: ") + SDL_GetError());
        return false;
    }
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        EngineLog::Write(LogSeverity::Warning,
                         std::string("No audio device, running silent: ") + Mix_GetError());
        // Undoes the SDL_InitSubSystem above, so a failed Open leaves nothing started and can be
        // tried again.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_AllocateChannels(32);
    open_ = true;
    Mix_MasterVolume(static_cast<int>(std::lround(volume_ * MIX_MAX_VOLUME)));
    if (paused_) Mix_Pause(-1);
    return true;
}

void AudioSystem::Close() {
    if (!open_) return;
    // Channels stop before their chunks are freed, and the chunks go while the mixer is still
    // open.
    Mix_HaltChannel(-1);
    for (auto& [id, chunk] : chunks_) Mix_FreeChunk(chunk);
    chunks_.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    open_ = false;
}

void AudioSystem::SetVolume(float volume) {
    // std::clamp would let NaN through, so a volume that is not finite becomes 0 first.
    volume_ = std::clamp(std::isfinite(volume) ? volume : 0.0f, 0.0f, 1.0f);
    if (open_) Mix_MasterVolume(static_cast<int>(std::lround(volume_ * MIX_MAX_VOLUME)));
}

void AudioSystem::Pause() {
    if (paused_) return;
    paused_ = true;
    pausedAt_ = Time::unscaledTime();
    if (open_) Mix_Pause(-1);
}

void AudioSystem::Resume() {
    if (!paused_) return;
    paused_ = false;
    // Paused at 10 s and resumed at 14 s adds 4, so at 15 s playbackTime() gives 11.
    pausedTotal_ += Time::unscaledTime() - pausedAt_;
    if (open_) Mix_Resume(-1);
}

double AudioSystem::playbackTime() const {
    const double now = paused_ ? pausedAt_ : static_cast<double>(Time::unscaledTime());
    return now - pausedTotal_;
}

Mix_Chunk* AudioSystem::ChunkFor(const AudioClip& clip) {
    if (auto it = chunks_.find(clip.id()); it != chunks_.end()) return it->second;
    SDL_RWops* rw = SDL_RWFromConstMem(clip.wav().data(), static_cast<int>(clip.wav().size()));
    Mix_Chunk* chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
    if (!chunk) {
        EngineLog::Write(LogSeverity::Warning, "Sound not playable: " + clip.name() + ": " + Mix_GetError());
        return nullptr;
    }
    chunks_[clip.id()] = chunk;
    return chunk;
}

int AudioSystem::Play(const AudioClip& clip, float volume, bool loop) {
    if (!open_) return -1;
    Mix_Chunk* chunk = ChunkFor(clip);
    if (!chunk) return -1;
    // The first -1 takes any free channel and fails if all are busy; a loop count of -1 repeats
    // forever.
    const int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0) return -1;
    Mix_Volume(channel, static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
    // A channel started while everything is paused waits with the rest.
    if (paused_) Mix_Pause(channel);
    return channel;
}

void AudioSystem::Stop(int channel) {
    // The mixer takes -1 to mean all channels, so the -1 of a silent Play must not reach it.
    if (open_ && channel >= 0) Mix_HaltChannel(channel);
}

void AudioSystem::SetChannelVolume(int channel, float volume) {
    if (open_ && channel >= 0)
        Mix_Volume(channel, static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
}

bool AudioSystem::IsPlaying(int channel, const AudioClip& clip) const {
    if (!open_ || channel < 0) return false;
    auto it = chunks_.find(clip.id());
    // Mix_GetChunk still returns the last chunk after it has ended, hence the Mix_Playing test. A
    // paused channel counts as playing.
    return it != chunks_.end() && Mix_Playing(channel) && Mix_GetChunk(channel) == it->second;
}

void AudioSystem::Forget(uint64_t clipId) {
    auto it = chunks_.find(clipId);
    if (it == chunks_.end()) return;
    // A channel still playing the chunk must let go of it first.
    for (int c = 0; open_ && c < Mix_AllocateChannels(-1); ++c)
        if (Mix_GetChunk(c) == it->second && Mix_Playing(c)) Mix_HaltChannel(c);
    Mix_FreeChunk(it->second);
    chunks_.erase(it);
}

void AudioSystem::ResetForTests() {
    Close();
    paused_ = false;
    volume_ = 1.0f;
    pausedAt_ = pausedTotal_ = 0.0;
}
