/*
 * Converts the config record to and from its 24 stored bytes and reads it from one of two files.
 * readConfigFiles loads raw bytes with readCopy, hands the chosen copy to fromBytes and then
 * clamps the values. toBytes and fromBytes each spell out the offsets, so a change to the layout
 * has to be made in both.
 */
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
    std::vector<std::uint8_t> bytes;
};

Copy readCopy(const std::string& path)
{
    Copy copy;
    std::FILE* file = plat::fopen(path, "rb");
    if (file == nullptr) return copy;
    // At most 24 bytes are read, so a longer file counts as complete and its tail is ignored.
    std::uint8_t buffer[GameConfig::kSize];
    const std::size_t got = std::fread(buffer, 1, sizeof buffer, file);
    // A read error makes the copy count as not opened, while a short or empty file stays opened
    // with the bytes it has.
    copy.opened = !std::ferror(file);
    std::fclose(file);
    if (copy.opened) copy.bytes.assign(buffer, buffer + got);
    return copy;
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

bool readConfigFiles(const std::string& perUserPath, const std::string& programPath, GameConfig& config)
{
    const Copy perUser = readCopy(perUserPath);
    const bool perUserComplete = perUser.opened && perUser.bytes.size() == GameConfig::kSize;
    // The program-folder copy is read only when the per-user one is not whole.
    const Copy program = perUserComplete ? Copy{} : readCopy(programPath);
    const Copy* chosen = nullptr;
    if (perUserComplete) chosen = &perUser;
    else if (program.opened && program.bytes.size() == GameConfig::kSize) chosen = &program;
    else if (perUser.opened) chosen = &perUser;
    else if (program.opened) chosen = &program;
    if (chosen == nullptr) return false;
    // The chosen copy may be short or even empty; fields beyond its end keep what config held
    // before the call.
    config.fromBytes(chosen->bytes.data(), chosen->bytes.size());
    config.clampValues();
    return true;
}

std::string perUserConfigPath() { return KAppTools::getAppDataFolder() + "\\wdr_config.cfg"; }

std::string programConfigPath() { return KAppTools::makeFilePath("config.cfg"); }
