#pragma once
#include <string>

#include "engine/core/Object.h"

namespace vorl {

class Sound;

// Plays, stops and queries sounds by resource name (the bare file name).
// A name that no sound has - unknown, or a picture's - is ignored, and
// isPlaying answers false for it. Every operation requires the manager to be
// initialised. Volumes are 0..100.
class SoundManager : public Object {
public:
    SoundManager() = default;
    ~SoundManager() override = default;

    virtual bool isPlaying(const std::string& name);
    virtual void play(const std::string& name);
    virtual void stop(const std::string& name);
    // The music and effects masters; a negative value keeps that master. The
    // change is heard at once, also on the music and samples sounding now.
    virtual void setMasterVolumes(int music, int effects);
    virtual void setVolume(const std::string& name, int volume);
    virtual void setFrequency(const std::string& name, int hz);

private:
    Sound* find(const std::string& name) const;
};

}  // namespace vorl
