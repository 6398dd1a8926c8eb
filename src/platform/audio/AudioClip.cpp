/*
 * Builds sound clips as complete WAV images in memory, either by reading a file or by computing a
 * sine wave and wrapping it in a header. Both ways end in the constructor, which gives the clip a
 * fresh id. AudioSystem caches its mixer chunk under that id, and the destructor tells it to drop
 * the chunk.
 */
#include "platform/audio/AudioClip.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <numbers>

#include "platform/audio/AudioSystem.h"
#include "platform/log/EngineLog.h"

namespace {
// Counts up and is never set back, so a new clip cannot match a chunk cached for a destroyed one.
std::atomic<uint64_t> nextClipId{1};

// WAV numbers are little-endian whatever the host's byte order: 44100 (0xAC44) goes out as 44 AC
// 00 00.
void Put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void Put16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
void PutTag(std::vector<uint8_t>& out, const char* tag) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(tag[i]));
}
}  // namespace

AudioClip::AudioClip(std::string name, std::vector<uint8_t> wav, float seconds)
    : name_(std::move(name)), wav_(std::move(wav)), seconds_(seconds), id_(nextClipId++) {}

AudioClip::~AudioClip() {
    AudioSystem::Get().Forget(id_);
}

std::vector<uint8_t> AudioClip::EncodeWav(const std::vector<int16_t>& samples, int channels, int sampleRate) {
    const auto dataBytes = static_cast<uint32_t>(samples.size() * 2);
    std::vector<uint8_t> out;
    out.reserve(44 + dataBytes);
    PutTag(out, "RIFF");
    // The size field leaves out the 8 bytes of the tag and of itself: 44 header bytes less 8 gives
    // 36. Two mono samples make 4 data bytes, so 40 is written here and the file has 48 bytes.
    Put32(out, 36 + dataBytes);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    Put32(out, 16);
    Put16(out, 1);  // PCM
    Put16(out, static_cast<uint16_t>(channels));
    Put32(out, static_cast<uint32_t>(sampleRate));
    Put32(out, static_cast<uint32_t>(sampleRate * channels * 2));
    Put16(out, static_cast<uint16_t>(channels * 2));
    Put16(out, 16);
    PutTag(out, "data");
    Put32(out, dataBytes);
    for (int16_t s : samples) Put16(out, static_cast<uint16_t>(s));
    return out;
}

std::shared_ptr<AudioClip> AudioClip::Tone(float frequency, float seconds, float amplitude, int sampleRate) {
    seconds = std::max(seconds, 0.0f);
    amplitude = std::clamp(amplitude, 0.0f, 1.0f);
    const auto count = static_cast<size_t>(std::lround(seconds * static_cast<float>(sampleRate)));
    // Half the clip at most, so the two fades cannot overlap in a very short tone. At 44100 Hz the
    // other limit is 44100 / 200 = 220 samples.
    const size_t fade = std::min(count / 2, static_cast<size_t>(sampleRate / 200));
    std::vector<int16_t> samples(count);
    for (size_t i = 0; i < count; ++i) {
        float envelope = 1.0f;
        if (fade && i < fade) envelope = static_cast<float>(i) / static_cast<float>(fade);
        if (fade && count - 1 - i < fade)
            envelope = static_cast<float>(count - 1 - i) / static_cast<float>(fade);
        const float t = static_cast<float>(i) / static_cast<float>(sampleRate);
        samples[i] = static_cast<int16_t>(std::lround(
            32767.0f * amplitude * envelope * std::sin(2.0f * std::numbers::pi_v<float> * frequency * t)));
    }
    return std::make_shared<AudioClip>("tone " + std::to_string(static_cast<int>(frequency)) + " Hz",
                                       EncodeWav(samples, 1, sampleRate),
                                       static_cast<float>(count) / static_cast<float>(sampleRate));
}

std::shared_ptr<AudioClip> AudioClip::FromWavFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // SDL parses the header (every WAV flavour it knows) to find the length; the bytes are kept.
    SDL_AudioSpec wav;
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    // SDL reads straight from `bytes` without copying them, so they must stay in place until the
    // load is done; they are moved into the clip only at the end.
    SDL_RWops* rw =
        bytes.empty() ? nullptr : SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    // The 1 makes SDL close `rw` itself, on failure too.
    if (!rw || !SDL_LoadWAV_RW(rw, 1, &wav, &buffer, &length)) {
        EngineLog::Write(LogSeverity::Warning, "Sound not loaded: " + path +
                                                   (bytes.empty() ? "" : std::string(": ") + SDL_GetError()));
        return nullptr;
    }
    SDL_FreeWAV(buffer);
    // Bytes for one sample of every channel: 16-bit stereo gives 4, so 176400 data bytes at 44100
    // Hz last 1 second.
    const int frame = SDL_AUDIO_BITSIZE(wav.format) / 8 * wav.channels;
    const float seconds = frame > 0 && wav.freq > 0
                              ? static_cast<float>(length) / static_cast<float>(frame * wav.freq)
                              : 0.0f;
    const size_t slash = path.find_last_of('/');
    return std::make_shared<AudioClip>(slash == std::string::npos ? path : path.substr(slash + 1),
                                       std::move(bytes), seconds);
}
