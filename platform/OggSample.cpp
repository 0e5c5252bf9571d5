// Ogg Vorbis samples decoded whole on any thread.
//
// The mixer's own loader holds the audio device's lock while it decodes, so
// samples loaded through it cannot decode side by side, and the sound stops
// meanwhile. This decodes an Ogg Vorbis file the way the mixer does for a
// sample (16-bit samples from libvorbisfile, through an SDL audio stream to
// the device's format, in the same steps), so the result is the chunk the
// mixer would have made. Whatever this does not handle exactly as the mixer
// would (other formats, loop tags) is left to the mixer.
#include "Internal.h"

#include <SDL_mixer.h>
#include <vorbis/vorbisfile.h>

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

bool hasLoopTags(OggVorbis_File& vf)
{
    const vorbis_comment* comments = ov_comment(&vf, -1);
    if (!comments) return false;
    for (int i = 0; i < comments->comments; ++i)
        if (comments->comment_lengths[i] >= 4 && SDL_strncasecmp(comments->user_comments[i], "LOOP", 4) == 0)
            return true;
    return false;
}

// The whole stream as the device's samples, read and converted in the
// mixer's steps (the same reads give the same conversions); false on any
// trouble, and for a chained file whose later part changes rate or channels.
bool decodeStream(OggVorbis_File& vf, int frequency, Uint16 format, int channels, std::vector<Uint8>& out)
{
    const vorbis_info* info = ov_info(&vf, -1);
    if (!info || info->channels < 1 || ov_time_seek(&vf, 0.0) != 0) return false;
    const int fileChannels = info->channels;
    const long fileRate = info->rate;
    SDL_AudioStream* stream =
        SDL_NewAudioStream(AUDIO_S16, static_cast<Uint8>(fileChannels), static_cast<int>(fileRate), format,
                           static_cast<Uint8>(channels), frequency);
    if (!stream) return false;
    std::vector<char> buffer(static_cast<std::size_t>(plat::detail::kDeviceSamples) * sizeof(Sint16) *
                             static_cast<std::size_t>(fileChannels));
    int section = -1;
    bool ok = true;
    for (;;) {
        int now = section;
        const long got = ov_read(&vf, buffer.data(), static_cast<int>(buffer.size()),
                                 SDL_BYTEORDER == SDL_LIL_ENDIAN ? 0 : 1, 2, 1, &now);
        if (got < 0) {
            ok = false;
            break;
        }
        if (now != section) {
            section = now;
            const vorbis_info* part = ov_info(&vf, -1);
            if (!part || part->channels != fileChannels || part->rate != fileRate) {
                ok = false;
                break;
            }
        }
        if (got == 0) break;
        if (SDL_AudioStreamPut(stream, buffer.data(), static_cast<int>(got)) != 0) {
            ok = false;
            break;
        }
    }
    if (ok && SDL_AudioStreamFlush(stream) == 0) {
        const int left = SDL_AudioStreamAvailable(stream);
        out.resize(static_cast<std::size_t>(left));
        ok = left == 0 || SDL_AudioStreamGet(stream, out.data(), left) == left;
    } else {
        ok = false;
    }
    SDL_FreeAudioStream(stream);
    return ok;
}

}  // namespace

namespace plat::detail {

Mix_Chunk* decodeOggSample(const std::string& path)
{
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    if (Mix_QuerySpec(&frequency, &format, &channels) == 0) return nullptr;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return nullptr;
    char magic[4] = {};
    const bool ogg = std::fread(magic, 1, 4, file) == 4 && std::memcmp(magic, "OggS", 4) == 0;
    std::rewind(file);
    OggVorbis_File vf;
    if (!ogg || ov_open(file, &vf, nullptr, 0) != 0) {
        std::fclose(file);
        return nullptr;
    }
    // From here on ov_clear closes the file.
    std::vector<Uint8> pcm;
    const bool ok = !hasLoopTags(vf) && decodeStream(vf, frequency, format, channels, pcm) && !pcm.empty();
    ov_clear(&vf);
    if (!ok) return nullptr;
    auto* chunk = static_cast<Mix_Chunk*>(SDL_malloc(sizeof(Mix_Chunk)));
    auto* samples = static_cast<Uint8*>(SDL_malloc(pcm.size()));
    if (!chunk || !samples) {
        SDL_free(chunk);
        SDL_free(samples);
        return nullptr;
    }
    std::memcpy(samples, pcm.data(), pcm.size());
    // As the mixer's loader leaves it: the mixer frees both with SDL_free.
    chunk->allocated = 1;
    chunk->abuf = samples;
    chunk->alen = static_cast<Uint32>(pcm.size());
    chunk->volume = MIX_MAX_VOLUME;
    return chunk;
}

}  // namespace plat::detail
