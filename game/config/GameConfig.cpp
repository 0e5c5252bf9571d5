#include "game/config/GameConfig.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "KAppTools.h"
#include "Platform.h"

namespace {

void putU32(GameConfig::Bytes& b, std::size_t at, std::uint32_t v)
{
    // The lowest byte goes first: 0x01020304 is stored as 04 03 02 01.
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// The bytes of a little-endian field that lie below count.
void takeU32(const std::uint8_t* bytes, std::size_t count, std::size_t at, std::uint32_t& v)
{
    // A field cut off by count is replaced only in part: with at 4 and count 6, the two low bytes
    // come from the file and the two high bytes of v stay.
    for (std::size_t i = 0; i < 4 && at + i < count; ++i) {
        const std::uint32_t shift = static_cast<std::uint32_t>(8 * i);
        v = (v & ~(0xFFu << shift)) | (static_cast<std::uint32_t>(bytes[at + i]) << shift);
    }
}

void takeU8(const std::uint8_t* bytes, std::size_t count, std::size_t at, std::uint8_t& v)
{
    if (at < count) v = bytes[at];
}

struct Copy {
    bool opened = false;
    std::int64_t modified = 0;
    std::vector<std::uint8_t> bytes;
    bool whole() const { return opened && bytes.size() == GameConfig::kSize; }
};

Copy readCopy(const std::string& path, std::vector<std::string>* notes)
{
    Copy copy;
    plat::OpenedFile opened = plat::openRegularFile(path);
    if (opened.file == nullptr) {
        // No file is the first run's case, not worth a word.
        if (!opened.missing && notes != nullptr)
            notes->push_back(plat::nativePath(path) + " is not read: " + opened.problem + ".");
        return copy;
    }
    std::uint8_t buffer[GameConfig::kSize];
    const std::size_t got = std::fread(buffer, 1, sizeof buffer, opened.file);
    copy.opened = !std::ferror(opened.file);
    copy.modified = opened.modified;
    std::fclose(opened.file);
    if (copy.opened) copy.bytes.assign(buffer, buffer + got);
    return copy;
}

// Every save writes the program-folder copy first and the per-user copy
// after it, so a whole program-folder copy that is newer and differs means
// the last save could not write the per-user copy. When that copy still
// cannot be written, it is what an earlier save left: reading it would
// bring old settings back (and the start-up save would then spread them).
bool isLeftBehind(const std::string& perUserPath, const Copy& perUser, const Copy& program, std::string& why)
{
    if (!program.whole() || program.bytes == perUser.bytes || program.modified <= perUser.modified) return false;
    // Whether it can be written is found by writing it, with its own bytes.
    const plat::FileWrite probe = plat::replaceFile(perUserPath, perUser.bytes.data(), perUser.bytes.size());
    why = probe.problem;
    return !probe;
}

}  // namespace

GameConfig::Bytes GameConfig::toBytes() const
{
    // Zero-filling covers the offsets that no field is written to, 3 and 21..23.
    Bytes b{};
    b[0] = fullScreen;
    b[1] = volume;
    b[2] = mazeNumber;
    putU32(b, 4, bestScore);
    putU32(b, 8, bestTime);
    putU32(b, 12, reserved12);
    b[16] = reserved16;
    b[17] = tips;
    b[18] = progress;
    b[19] = difficulty;
    b[20] = bestDifficulty;
    return b;
}

void GameConfig::fromBytes(const std::uint8_t* bytes, std::size_t count)
{
    count = std::min(count, kSize);
    takeU8(bytes, count, 0, fullScreen);
    takeU8(bytes, count, 1, volume);
    takeU8(bytes, count, 2, mazeNumber);
    takeU32(bytes, count, 4, bestScore);
    takeU32(bytes, count, 8, bestTime);
    takeU32(bytes, count, 12, reserved12);
    takeU8(bytes, count, 16, reserved16);
    takeU8(bytes, count, 17, tips);
    takeU8(bytes, count, 18, progress);
    takeU8(bytes, count, 19, difficulty);
    takeU8(bytes, count, 20, bestDifficulty);
}

void GameConfig::clampValues()
{
    // Clears only the five index bits so that the flags in the same byte survive: 0x9F holds index
    // 31 and becomes 0x80.
    if (tipIndex() > kLastTip) progress = static_cast<std::uint8_t>(progress & ~kTipIndexBits);
    if (difficulty < 1 || difficulty > 4) difficulty = 1;
    if (volume > 100) volume = 100;
}

void GameConfig::advanceTip()
{
    // From index 3 the bits become 4. From 14, next is 15, so the index stays cleared to 0 and the
    // all-shown flag is set instead. The old bits must be cleared first, since OR could only add
    // to them.
    const int next = tipIndex() + 1;
    progress = static_cast<std::uint8_t>(progress & ~kTipIndexBits);
    if (next > kLastTip) progress |= kAllTipsShown;
    else progress |= static_cast<std::uint8_t>(next);
}

bool readConfigFiles(const std::string& perUserPath, const std::string& programPath, GameConfig& config,
                     std::vector<std::string>* notes)
{
    const Copy perUser = readCopy(perUserPath, notes);
    // The program-folder copy is only needed when the per-user one is not
    // whole, or to tell whether the per-user one was left behind.
    const Copy program = readCopy(programPath, notes);
    const Copy* chosen = nullptr;
    std::string why;
    if (perUser.whole()) {
        chosen = &perUser;
        if (isLeftBehind(perUserPath, perUser, program, why)) {
            chosen = &program;
            if (notes != nullptr)
                notes->push_back(plat::nativePath(perUserPath) + " is older than " + plat::nativePath(programPath) +
                                 " and cannot be written (" + why + "): the settings are read from " +
                                 plat::nativePath(programPath) + ".");
        }
    } else if (program.whole()) chosen = &program;  // NOLINT(bugprone-branch-clone): whole copies come first
    else if (perUser.opened) chosen = &perUser;
    else if (program.opened) chosen = &program;
    if (chosen == nullptr) return false;
    config.fromBytes(chosen->bytes.data(), chosen->bytes.size());
    config.clampValues();
    return true;
}

std::string perUserConfigPath() { return KAppTools::getAppDataFolder() + "\\wdr_config.cfg"; }

std::string programConfigPath() { return KAppTools::makeFilePath("config.cfg"); }
