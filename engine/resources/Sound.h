#pragma once
#include <string>

#include "engine/resources/Resource.h"

class KSound;

namespace vorl {

// A sound resource: a Sample (decoded whole, kind 1) or a Stream (music kept
// compressed, kind 0). Volumes are 0..100; what is heard is scaled by the
// master volume of its kind (SoundManager::setMasterVolumes).
class Sound : public Resource {
public:
    enum Kind { STREAM = 0, SAMPLE = 1 };
    Sound(const std::string& path, int kind) : Resource(path), kind_(kind) {}
    ~Sound() override = default;

    virtual void play() = 0;
    virtual void stop() = 0;
    virtual bool isPlaying() = 0;
    virtual void setVolume(int volume) = 0;
    virtual void setFrequency(int hz) = 0;  // 0: the file's own rate

    int getKind() const { return kind_; }

private:
    int kind_;
};

// A sound effect with its own platform sound object. A file whose name
// contains ".loop.ogg" has one voice that loops until stopped; any other has
// three voices, so up to three plays overlap and a fourth restarts the first.
// A file the platform cannot load stays registered and silent.
class Sample : public Sound {
public:
    explicit Sample(const std::string& path) : Sound(path, SAMPLE) {}
    ~Sample() override;

    void init() override;
    void release() override;
    void* getData() override;
    KSound* getSound() const { return sound_; }

    // Each requires the Sample to be initialised.
    void play() override;
    void stop() override;
    bool isPlaying() override;
    void setVolume(int volume) override;
    void setFrequency(int hz) override;

private:
    KSound* sound_ = nullptr;
};

// The path of the stream loaded into the music player last (empty at start).
// A stream is current when its path equals it; only the current stream acts
// on the player.
extern std::string g_currentMusic;

// A piece of music: the whole file kept in memory and played through the one
// music player shared by all streams, so that one piece sounds at a time.
// Playing a stream that is not current replaces the player (the old music
// stops) and applies the stream's stored volume and frequency; playing the
// current one restarts it from the beginning. Music always loops.
class Stream : public Sound {
public:
    explicit Stream(const std::string& path) : Sound(path, STREAM) {}
    ~Stream() override;

    // Reads the file into memory. Throws "Stream file <path> could not be
    // opened." when it cannot be read.
    void init() override;
    // Stops and deletes the shared player (whichever stream loaded it), so
    // that no stream is current any more, then frees the data.
    void release() override;
    // The shared music player (null when there is none).
    void* getData() override;

    // Makes this stream current on a new player.
    void load();
    void play() override;
    void stop() override;
    bool isPlaying() override;
    // Stored; applied at once when the stream is current. The current stream
    // without a player throws "Trying to set volume to a null-data Stream."
    // (both setters).
    void setVolume(int volume) override;
    void setFrequency(int hz) override;

    bool isCurrent() const { return path_ == g_currentMusic; }
    int getVolume() const { return volume_; }
    int getFrequency() const { return frequency_; }
    std::size_t getSize() const { return size_; }

    static KSound* getPlayer() { return player_; }

private:
    int volume_ = 100;
    int frequency_ = 0;
    unsigned char* data_ = nullptr;
    std::size_t size_ = 0;

    static inline KSound* player_ = nullptr;
};

}  // namespace vorl
