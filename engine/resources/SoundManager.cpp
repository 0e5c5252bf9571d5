/*
 * Forwards each request made by name to the Sound registered under it in the ResourceManager,
 * looking it up afresh on every call and keeping no pointer. The master volumes belong to no
 * single sound and go straight to KSound.
 */
#include "engine/resources/SoundManager.h"

#include "KSound.h"
#include "engine/core/Singleton.h"
#include "engine/resources/ResourceManager.h"
#include "engine/resources/Sound.h"

namespace vorl {

Sound* SoundManager::find(const std::string& name) const
{
    checkInit();
    // The cast gives null both for an unknown name and for a resource that is no Sound, so callers
    // need just one test.
    return dynamic_cast<Sound*>(Singleton<ResourceManager>::instance()->get(name));
}

bool SoundManager::isPlaying(const std::string& name)
{
    Sound* sound = find(name);
    return sound != nullptr && sound->isPlaying();
}

void SoundManager::play(const std::string& name)
{
    if (Sound* sound = find(name)) sound->play();
}

void SoundManager::stop(const std::string& name)
{
    if (Sound* sound = find(name)) sound->stop();
}

void SoundManager::setMasterVolumes(int music, int effects)
{
    checkInit();
    KSound::setMasterVolumes(music, effects);
}

void SoundManager::setVolume(const std::string& name, int volume)
{
    if (Sound* sound = find(name)) sound->setVolume(volume);
}

void SoundManager::setFrequency(const std::string& name, int hz)
{
    if (Sound* sound = find(name)) sound->setFrequency(hz);
}

}  // namespace vorl
