#include "engine/resources/Sound.h"

#include <cstdio>

#include "KAppTools.h"
#include "KSound.h"
#include "Platform.h"
#include "engine/core/Exception.h"
#include "engine/core/SafeDelete.h"

namespace vorl {

std::string g_currentMusic;

Sample::~Sample() { Sample::release(); }

void Sample::init()
{
    Object::init();
    sound_ = new KSound();
    // "wind.loop.ogg" gives loop true and one voice; "hit.ogg" gives false and three.
    const bool loop = path_.find(".loop.ogg") != std::string::npos;
    // A sample the platform cannot load stays silent; nothing is reported.
    sound_->loadSample(KAppTools::makeFilePath(path_).c_str(), 100, loop, loop ? 1 : 3);
}

void Sample::release()
{
    if (!isInitialised()) return;
    safeDelete(sound_);
    Object::release();
}

void* Sample::getData() { return sound_; }

void Sample::play()
{
    checkInit();
    sound_->playSample();
}

void Sample::stop()
{
    checkInit();
    sound_->stopSample();
}

bool Sample::isPlaying()
{
    checkInit();
    return sound_->isPlaying();
}

void Sample::setVolume(int volume)
{
    checkInit();
    sound_->setVolume(volume);
}

void Sample::setFrequency(int hz)
{
    checkInit();
    sound_->setFrequency(hz);
}

Stream::~Stream() { Stream::release(); }

void Stream::init()
{
    Object::init();
    // The piece is read whole: no pipe, device or oversized file.
    const plat::DataFileCheck check = plat::checkDataFile(path_);
    // Any other result of the check goes on to fopen, whose failure throws the message without a
    // cause.
    if (check.kind == plat::DataFileCheck::NOT_REGULAR || check.kind == plat::DataFileCheck::TOO_LARGE)
        throw Exception("Stream file " + path_ + " could not be opened: " + check.problem + ".");
    std::FILE* file = plat::fopen(path_, "rb");
    if (file == nullptr) throw Exception("Stream file " + path_ + " could not be opened.");
    long length = -1;
    if (std::fseek(file, 0, SEEK_END) == 0) length = std::ftell(file);
    std::fseek(file, 0, SEEK_SET);
    // A length that cannot be found counts as 0, and the stream is then empty.
    if (length < 0) length = 0;
    size_ = static_cast<std::size_t>(length);
    // An empty file still gets a one-byte buffer. The size is then set to what fread delivered, so
    // a short read leaves no unread tail counted as music.
    data_ = new unsigned char[size_ > 0 ? size_ : 1];
    size_ = std::fread(data_, 1, size_, file);
    std::fclose(file);
}

void Stream::release()
{
    if (!isInitialised()) return;
    // The mixing thread reads the music from data_: the player is stopped and
    // gone before the buffer is freed.
    if (player_ != nullptr) player_->stopStream();
    safeDelete(player_);
    // No stream is loaded any more: the next play of the one that was loads
    // it again instead of finding itself current without a player.
    g_currentMusic.clear();
    safeDeleteArray(data_);
    size_ = 0;
    Object::release();
}

void* Stream::getData() { return player_; }

void Stream::load()
{
    checkInit();
    safeDelete(player_);
    player_ = new KSound();
    player_->loadStreamFromMemory(data_, size_, path_.c_str());
    // Must come before the two setters: they pass a value to the player only when this stream is
    // current.
    g_currentMusic = path_;
    setVolume(volume_);
    setFrequency(frequency_);
}

void Stream::play()
{
    if (!isCurrent()) load();
    if (player_ == nullptr) throw Exception("Trying to play a null-data Stream.");
    player_->playStream(true);
}

void Stream::stop()
{
    if (isCurrent() && player_ != nullptr) player_->stopStream();
}

bool Stream::isPlaying() { return isCurrent() && player_ != nullptr && player_->isPlaying(); }

void Stream::setVolume(int volume)
{
    // Stored before the test, so a value set while other music plays is kept for the next load.
    volume_ = volume;
    if (!isCurrent()) return;
    if (player_ == nullptr) throw Exception("Trying to set volume to a null-data Stream.");
    player_->setVolume(volume);
}

void Stream::setFrequency(int hz)
{
    frequency_ = hz;
    if (!isCurrent()) return;
    if (player_ == nullptr) throw Exception("Trying to set volume to a null-data Stream.");
    player_->setFrequency(hz);
}

}  // namespace vorl
