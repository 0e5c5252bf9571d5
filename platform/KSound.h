#pragma once
// Sound samples with round-robin voices, and one streamed music player.
// Volumes are 0..100; what is heard is volume x master / 100, with the music
// master for the music and the effects master for samples. With no audio
// device every operation is silent and loads answer false.
//
// On a fake clock a started sample counts as playing for its own length on
// the platform clock (a loop until it is stopped), not for as long as the
// device takes, so scripted runs come out the same every time.
#include <cstddef>

namespace plat {
struct SoundImpl;
}

class KSound {
public:
    KSound();
    ~KSound();  // a playing sound stops
    KSound(const KSound&) = delete;
    KSound& operator=(const KSound&) = delete;

    bool loadSample(const char* file, int volume, bool loop, int voices);
    void playSample();
    void stopSample();

    // Music from the caller's memory (Ogg Vorbis); the buffer must outlive the
    // player. name (may be null) only labels the music in the event record.
    bool loadStreamFromMemory(const void* data, std::size_t size, const char* name = nullptr);
    void playStream(bool loop);
    void stopStream();

    bool isPlaying();
    void setVolume(int volume);
    int getVolume() const;
    void setFrequency(int hz);  // 0 or less: the file's own rate

    // Negative keeps a master. The change reaches sounding voices and the
    // music at once.
    static void setMasterVolumes(int music, int effects);
    static int getMusicMasterVolume();
    static int getEffectsMasterVolume();

private:
    plat::SoundImpl* impl_;
};
