#pragma once
// Encodes float PCM to an Ogg Vorbis file with libvorbisenc.
#include <string>
#include <vector>

namespace synth {

// `interleaved` holds frames of `channels` samples in -1..1 at `rate`.
// The stream's serial number is fixed and the file carries no date or
// other varying field, so the same input gives the same bytes.
// Throws std::runtime_error naming the path when encoding or writing fails.
void writeOggVorbis(const std::string& path, const std::vector<float>& interleaved, int channels, int rate,
                    float quality);

}  // namespace synth
