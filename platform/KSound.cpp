#include "KSound.h"

#include "Headless.h"
#include "Internal.h"
#include "KAppTools.h"
#include "Platform.h"

#include <SDL_mixer.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <set>

namespace plat {

struct SoundImpl {
    int serial = 0;
    bool recording = false;  // the recording back end, chosen at construction
    int volume = 100;
    int frequency = 0;
    std::string name;  // bare file name, for the event record

    bool isSample = false;
    Mix_Chunk* chunk = nullptr;
    std::vector<int> channels;  // one dedicated mixer channel per voice
    // Voices started and not stopped, with their start on the platform clock:
    // on a fake clock (and in the recording back end) a voice sounds for the
    // sample's own length from its start, whatever the device does.
    std::vector<bool> voiceOn;
    std::vector<std::uint64_t> voiceStart;
    // Has a meaning only while lengthKnown is true.
    std::uint64_t lengthMs = 0;
    bool lengthKnown = false;
    // Starts at -1 so that the first play, which adds one, uses voice 0.
    int lastVoice = -1;
    bool loop = false;

    bool isMusic = false;
    Mix_Music* music = nullptr;
    bool musicPlaying = false;  // recording back end
};

}  // namespace plat

namespace {

struct AudioState {
    bool deviceTried = false;
    bool deviceOpen = false;
    int musicMaster = 100;
    int effectsMaster = 100;
    std::map<int, plat::SoundImpl*> live;  // by serial: a stable order
    // Channels given back by released samples; the lowest number is reused first.
    std::set<int> freeChannels;
    // Channels handed out so far on this device, numbered from 0; it does not drop when a channel
    // is freed.
    int channelCount = 0;
    // The object whose music was started last: the mixer has one music slot.
    plat::SoundImpl* currentMusic = nullptr;
    // Copied into each KSound when it is built; objects that already exist keep their back end.
    bool recordingMode = false;
    std::vector<plat::test::AudioCall> calls;
    int nextSerial = 1;
};

// Never destroyed: sounds may be deleted after main returns.
AudioState& audio()
{
    static AudioState& state = *new AudioState;
    return state;
}

const char* const kBadMusicCaption = "Music stream error";
const char* const kBadMusicText = "The music data is not a readable Ogg Vorbis stream; it will not play.";

// Opens the device; false with the reason. Any thread, one at a time.
bool openDevice(std::string& problem)
{
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        problem = SDL_GetError();
        return false;
    }
    Mix_Init(MIX_INIT_OGG);
    // Float, so that voices adding up past full scale reach the mix's last
    // stage whole and are bent there instead of clipped.
    if (Mix_OpenAudio(44100, AUDIO_F32SYS, 2, plat::detail::kDeviceSamples) != 0) {
        problem = Mix_GetError();
        return false;
    }
    Mix_SetPostMix(plat::detail::limitMix, nullptr);
    return true;
}

// The device opened ahead on a thread of its own (openSoundDeviceAhead).
// Only that thread writes open and problem, before it ends; the main thread
// reads them once it has waited for it. outcome is for the decoders' queue.
struct Opening {
    SDL_Thread* thread = nullptr;
    bool open = false;
    std::string problem;
    std::atomic<int> outcome{-1};
};

Opening& opening()
{
    static Opening& state = *new Opening;
    return state;
}

// The outcome of an opening ahead, waited for; false when none was started.
bool finishOpening(bool& open, std::string& problem)
{
    Opening& o = opening();
    if (o.thread == nullptr) return false;
    SDL_WaitThread(o.thread, nullptr);
    o.thread = nullptr;
    o.outcome = -1;
    open = o.open;
    problem = std::move(o.problem);
    return true;
}

bool ensureDevice()
{
    AudioState& a = audio();
    if (a.deviceTried) return a.deviceOpen;
    a.deviceTried = true;
    bool open = false;
    std::string problem;
    if (!finishOpening(open, problem)) open = openDevice(problem);
    // Reported here, by the first sound, wherever the device was opened.
    if (!open) std::fprintf(stderr, "Sound is off: %s\n", problem.c_str());
    a.deviceOpen = open;
    a.channelCount = 0;
    a.freeChannels.clear();
    plat::detail::soundDeviceTried(open);
    return open;
}

int allocateChannel()
{
    AudioState& a = audio();
    if (!a.freeChannels.empty()) {
        const int c = *a.freeChannels.begin();
        a.freeChannels.erase(a.freeChannels.begin());
        return c;
    }
    const int c = a.channelCount++;
    // Growing keeps the channels that exist, and their sounds.
    if (Mix_AllocateChannels(-1) < a.channelCount) Mix_AllocateChannels(a.channelCount);
    return c;
}

void record(plat::test::AudioCall call) { audio().calls.push_back(std::move(call)); }

plat::test::AudioCall callOf(const plat::SoundImpl& s, const char* op)
{
    plat::test::AudioCall c;
    c.op = op;
    c.sound = s.serial;
    return c;
}

int clampVolume(int v) { return std::clamp(v, 0, 100); }

std::string bareName(const std::string& path)
{
    const std::size_t cut = path.find_last_of("/\\");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

// The length of a sound file the recording back end cannot play: Ogg Vorbis
// through libvorbisfile, anything else as SDL reads WAV. False when the file
// is neither.
bool measureFile(const std::string& path, std::uint64_t& lengthMs)
{
    OggVorbis_File vf;
    if (ov_fopen(path.c_str(), &vf) == 0) {
        const double seconds = ov_time_total(&vf, -1);
        ov_clear(&vf);
        if (seconds < 0) return false;
        // NOLINTNEXTLINE(bugprone-incorrect-roundings): seconds >= 0, so + 0.5 rounds halves up as llround does
        lengthMs = static_cast<std::uint64_t>(seconds * 1000.0 + 0.5);
        return true;
    }
    SDL_AudioSpec spec;
    Uint8* buffer = nullptr;
    Uint32 bytes = 0;
    if (!SDL_LoadWAV(path.c_str(), &spec, &buffer, &bytes)) return false;
    SDL_FreeWAV(buffer);
    const std::uint64_t frameBytes = static_cast<std::uint64_t>(SDL_AUDIO_BITSIZE(spec.format) / 8) * spec.channels;
    if (frameBytes == 0 || spec.freq <= 0) return false;
    lengthMs = bytes * 1000ull / (frameBytes * static_cast<std::uint64_t>(spec.freq));
    return true;
}

// The length of a decoded chunk at the device's format.
bool measureChunk(const Mix_Chunk& chunk, std::uint64_t& lengthMs)
{
    int freq = 0, channels = 0;
    Uint16 format = 0;
    if (!Mix_QuerySpec(&freq, &format, &channels) || freq <= 0 || channels <= 0) return false;
    const std::uint64_t frameBytes = static_cast<std::uint64_t>(SDL_AUDIO_BITSIZE(format) / 8) * channels;
    if (frameBytes == 0) return false;
    lengthMs = chunk.alen * 1000ull / (frameBytes * static_cast<std::uint64_t>(freq));
    return true;
}

// Voices follow the platform clock instead of the device on a fake clock, so
// that a scripted run hears a sample end at the same frame every time.
bool timedVoices(const plat::SoundImpl& s) { return s.recording || plat::test::isFakeClock(); }

int heardFor(const plat::SoundImpl& s)
{
    return plat::test::heardVolume(s.volume, s.isMusic ? audio().musicMaster : audio().effectsMaster);
}

bool sampleSounding(const plat::SoundImpl& s)
{
    if (!s.isSample) return false;
    if (timedVoices(s)) {
        const std::uint64_t now = plat::detail::nowMs();
        for (std::size_t v = 0; v < s.voiceOn.size(); ++v) {
            if (!s.voiceOn[v]) continue;
            // A loop, and a recorded file of no known length, sound until stopped.
            if (s.loop || !s.lengthKnown || now - s.voiceStart[v] < s.lengthMs) return true;
        }
        return false;
    }
    if (!audio().deviceOpen) return false;
    for (int c : s.channels)
        if (Mix_Playing(c)) return true;
    return false;
}

bool musicSounding(const plat::SoundImpl& s)
{
    if (!s.isMusic || audio().currentMusic != &s) return false;
    if (s.recording) return s.musicPlaying;
    return audio().deviceOpen && Mix_PlayingMusic() != 0;
}

void applyVolume(plat::SoundImpl& s)
{
    const int heard = heardFor(s);
    if (s.recording) {
        plat::test::AudioCall c = callOf(s, "volume");
        c.heard = heard;
        record(c);
        return;
    }
    if (!audio().deviceOpen) return;
    if (s.isSample)
        for (int c : s.channels) Mix_Volume(c, heard);
    else if (s.isMusic && audio().currentMusic == &s) Mix_VolumeMusic(heard);
}

// Stops and frees what the object holds; it is empty afterwards.
void releaseSound(plat::SoundImpl& s)
{
    AudioState& a = audio();
    if (s.isSample && !s.recording && a.deviceOpen) {
        for (int c : s.channels) Mix_HaltChannel(c);
        if (s.chunk) Mix_FreeChunk(s.chunk);
        for (int c : s.channels) a.freeChannels.insert(c);
    }
    if (s.isMusic && !s.recording && a.deviceOpen) {
        if (a.currentMusic == &s) Mix_HaltMusic();
        if (s.music) Mix_FreeMusic(s.music);
    }
    if (a.currentMusic == &s) a.currentMusic = nullptr;
    s.chunk = nullptr;
    s.music = nullptr;
    s.channels.clear();
    s.voiceOn.clear();
    s.voiceStart.clear();
    s.lengthKnown = false;
    s.lengthMs = 0;
    s.isSample = s.isMusic = s.musicPlaying = false;
    s.lastVoice = -1;
}

}  // namespace

namespace plat::detail {

int soundDeviceState()
{
    const AudioState& a = audio();
    if (!a.deviceTried) return opening().outcome;
    return a.deviceOpen ? 1 : 0;
}

bool openSoundDeviceAhead()
{
    Opening& o = opening();
    if (o.thread != nullptr) return true;
    if (audio().deviceTried || audio().recordingMode) return false;
    o.open = false;
    o.problem.clear();
    // Without a thread the first sound opens the device itself.
    o.thread = SDL_CreateThread(
        [](void* state) {
            auto& o = *static_cast<Opening*>(state);
            o.open = openDevice(o.problem);
            o.outcome = o.open ? 1 : 0;
            plat::detail::soundDeviceTried(o.open);
            return 0;
        },
        "vorl-sound", &o);
    return o.thread != nullptr;
}

void closeAllSounds()
{
    AudioState& a = audio();
    // A device opened ahead and never used is closed as well.
    bool open = false;
    std::string problem;
    if (finishOpening(open, problem) && !a.deviceTried) a.deviceOpen = open;
    for (auto& [serial, s] : a.live) releaseSound(*s);
    if (a.deviceOpen) {
        Mix_HaltMusic();
        Mix_CloseAudio();
    }
    a.deviceOpen = false;
    a.deviceTried = false;
    a.channelCount = 0;
    a.freeChannels.clear();
    a.currentMusic = nullptr;
}

void resetSoundMasters()
{
    audio().musicMaster = 100;
    audio().effectsMaster = 100;
}

}  // namespace plat::detail

namespace plat::test {

void useRecordingAudio(bool on) { audio().recordingMode = on; }

bool isRecordingAudio() { return audio().recordingMode; }

// Refers to the log itself, so later calls and clearAudioCalls change what the caller sees.
const std::vector<AudioCall>& audioCalls() { return audio().calls; }

void clearAudioCalls() { audio().calls.clear(); }

void finishSounds()
{
    for (auto& [serial, s] : audio().live) {
        if (!s->recording) continue;
        std::fill(s->voiceOn.begin(), s->voiceOn.end(), false);
        s->musicPlaying = false;
    }
}

std::vector<std::uint8_t> decodedSample(const std::string& path, bool byTheMixer)
{
    std::vector<std::uint8_t> bytes;
    if (!ensureDevice()) return bytes;
    Mix_Chunk* chunk = byTheMixer ? Mix_LoadWAV(path.c_str()) : plat::detail::decodeOggSample(path);
    if (!chunk) return bytes;
    bytes.assign(chunk->abuf, chunk->abuf + chunk->alen);
    Mix_FreeChunk(chunk);
    return bytes;
}

int heardVolume(int volume, int master) { return (clampVolume(volume) * clampVolume(master) * 128 + 5000) / 10000; }

float mixLimit(float mixed) { return plat::detail::limitSample(mixed); }

}  // namespace plat::test

KSound::KSound() : impl_(new plat::SoundImpl)
{
    AudioState& a = audio();
    impl_->serial = a.nextSerial++;
    impl_->recording = a.recordingMode;
    if (!impl_->recording) ensureDevice();
    a.live[impl_->serial] = impl_;
}

KSound::~KSound()
{
    const bool held = impl_->isSample || impl_->isMusic;
    releaseSound(*impl_);
    if (impl_->recording && held) record(callOf(*impl_, "free"));
    audio().live.erase(impl_->serial);
    delete impl_;
}

bool KSound::loadSample(const char* file, int volume, bool loop, int voices)
{
    releaseSound(*impl_);
    plat::SoundImpl& s = *impl_;
    s.volume = clampVolume(volume);
    s.loop = loop;
    voices = std::max(1, voices);
    const std::string path = file ? plat::nativePath(file) : std::string();
    s.name = bareName(path);
    bool ok = false;
    if (s.recording) {
        ok = !path.empty() && std::ifstream(path, std::ios::binary).good();
        plat::test::AudioCall c = callOf(s, "loadSample");
        c.file = file ? file : "";
        c.loop = loop;
        c.ok = ok;
        record(c);
        if (ok) s.lengthKnown = measureFile(path, s.lengthMs);
    } else if (audio().deviceOpen && !path.empty()) {
        if (!plat::detail::takeSampleDecodedAhead(path, s.chunk)) s.chunk = Mix_LoadWAV(path.c_str());
        ok = s.chunk != nullptr;
        if (ok) {
            for (int v = 0; v < voices; ++v) s.channels.push_back(allocateChannel());
            s.lengthKnown = measureChunk(*s.chunk, s.lengthMs);
        }
    }
    if (ok) {
        s.voiceOn.assign(static_cast<std::size_t>(voices), false);
        s.voiceStart.assign(static_cast<std::size_t>(voices), 0);
    }
    s.isSample = ok;
    return ok;
}

void KSound::playSample()
{
    plat::SoundImpl& s = *impl_;
    if (!s.isSample) return;
    const int voices = static_cast<int>(s.voiceOn.size());
    // Round robin: a fourth quick play of three voices restarts the first.
    s.lastVoice = (s.lastVoice + 1) % voices;
    const int heard = heardFor(s);
    s.voiceOn[static_cast<std::size_t>(s.lastVoice)] = true;
    s.voiceStart[static_cast<std::size_t>(s.lastVoice)] = plat::detail::nowMs();
    plat::recordEvent("sound", s.name + " " + std::to_string(s.volume));
    if (s.recording) {
        plat::test::AudioCall c = callOf(s, "playSample");
        c.voice = s.lastVoice;
        c.loop = s.loop;
        c.heard = heard;
        record(c);
        return;
    }
    const int channel = s.channels[static_cast<std::size_t>(s.lastVoice)];
    Mix_Volume(channel, heard);
    Mix_PlayChannel(channel, s.chunk, s.loop ? -1 : 0);
}

void KSound::stopSample()
{
    plat::SoundImpl& s = *impl_;
    if (!s.isSample) return;
    std::fill(s.voiceOn.begin(), s.voiceOn.end(), false);
    if (s.recording) {
        record(callOf(s, "stopSample"));
        return;
    }
    for (int c : s.channels) Mix_HaltChannel(c);
}

bool KSound::loadStreamFromMemory(const void* data, std::size_t size, const char* name)
{
    releaseSound(*impl_);
    plat::SoundImpl& s = *impl_;
    s.name = name ? bareName(name) : std::string();
    bool ok = false;
    bool decodable = true;
    if (s.recording) {
        ok = data && size >= 4 && std::memcmp(data, "OggS", 4) == 0;
        decodable = ok;
        plat::test::AudioCall c = callOf(s, "loadStream");
        c.ok = ok;
        record(c);
    } else if (audio().deviceOpen) {
        if (data && size > 0 && size <= static_cast<std::size_t>(INT_MAX)) {
            SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
            // Typed: the untyped loader would try other decoders on bad data.
            s.music = rw ? Mix_LoadMUSType_RW(rw, MUS_OGG, 1) : nullptr;
        }
        ok = s.music != nullptr;
        decodable = ok;
    }
    if (!decodable) KAppTools::messageBox(kBadMusicCaption, kBadMusicText);
    s.isMusic = ok;
    return ok;
}

void KSound::playStream(bool loop)
{
    plat::SoundImpl& s = *impl_;
    if (!s.isMusic) return;
    AudioState& a = audio();
    if (a.currentMusic && a.currentMusic != &s) a.currentMusic->musicPlaying = false;
    a.currentMusic = &s;
    const int heard = heardFor(s);
    plat::recordEvent("music", s.name + " " + std::to_string(s.volume));
    if (s.recording) {
        s.musicPlaying = true;
        plat::test::AudioCall c = callOf(s, "playStream");
        c.loop = loop;
        c.heard = heard;
        record(c);
        return;
    }
    Mix_VolumeMusic(heard);
    Mix_PlayMusic(s.music, loop ? -1 : 0);
}

void KSound::stopStream()
{
    plat::SoundImpl& s = *impl_;
    if (!s.isMusic) return;
    if (s.recording) {
        if (audio().currentMusic == &s) s.musicPlaying = false;
        record(callOf(s, "stopStream"));
        return;
    }
    if (audio().currentMusic == &s) Mix_HaltMusic();
}

bool KSound::isPlaying() { return sampleSounding(*impl_) || musicSounding(*impl_); }

void KSound::setVolume(int volume)
{
    impl_->volume = clampVolume(volume);
    if (impl_->isSample || (impl_->isMusic && audio().currentMusic == impl_)) applyVolume(*impl_);
}

int KSound::getVolume() const { return impl_->volume; }

// Other rates are not supported: nothing in the game asks for one.
void KSound::setFrequency(int hz) { impl_->frequency = hz; }

void KSound::setMasterVolumes(int music, int effects)
{
    AudioState& a = audio();
    const int musicBefore = a.musicMaster;
    const int effectsBefore = a.effectsMaster;
    if (music >= 0) a.musicMaster = std::min(music, 100);
    if (effects >= 0) a.effectsMaster = std::min(effects, 100);
    if (a.musicMaster != musicBefore || a.effectsMaster != effectsBefore)
        plat::recordEvent("volume", std::to_string(a.musicMaster) + " " + std::to_string(a.effectsMaster));
    // The change reaches what sounds now, not only what plays next, so a
    // volume slider is heard while it moves.
    for (auto& [serial, s] : a.live) {
        if (effects >= 0 && sampleSounding(*s)) applyVolume(*s);
        if (music >= 0 && musicSounding(*s)) applyVolume(*s);
    }
}

int KSound::getMusicMasterVolume() { return audio().musicMaster; }

int KSound::getEffectsMasterVolume() { return audio().effectsMaster; }
