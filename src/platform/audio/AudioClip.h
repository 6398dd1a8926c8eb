#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// A sound, kept as the bytes of a WAV file so it can be handed to the mixer whenever a device
// is open (and outlive a device that closes). Loaded from a file or generated. Register clips
// with Resources::RegisterAsset<AudioClip> to share them by path.
class AudioClip {
public:
    // Null (and a warning in the log) if the file is missing or not a WAV file SDL can read.
    static std::shared_ptr<AudioClip> FromWavFile(const std::string& path);
    // A sine tone of `frequency` Hz lasting `seconds`, mono 16-bit at `sampleRate`, with 5 ms
    // fades at both ends so it does not click. `amplitude` 0..1.
    static std::shared_ptr<AudioClip> Tone(float frequency, float seconds, float amplitude = 0.5f,
                                           int sampleRate = 44100);
    // Wraps interleaved 16-bit PCM in a WAV file.
    static std::vector<uint8_t> EncodeWav(const std::vector<int16_t>& samples, int channels, int sampleRate);

    AudioClip(std::string name, std::vector<uint8_t> wav, float seconds);
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& name() const { return name_; }
    float length() const { return seconds_; }
    const std::vector<uint8_t>& wav() const { return wav_; }
    uint64_t id() const { return id_; }

private:
    std::string name_;
    std::vector<uint8_t> wav_;
    float seconds_;
    uint64_t id_;
};

using AudioClipPtr = std::shared_ptr<AudioClip>;
