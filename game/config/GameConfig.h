#pragma once
// The game's options, progress and Arcade high score: one 24-byte record,
// stored byte for byte (multi-byte fields little-endian) in two files.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct GameConfig {
    static constexpr std::size_t kSize = 24;
    using Bytes = std::array<std::uint8_t, kSize>;

    // Progress byte (offset 18).
    static constexpr std::uint8_t kTipIndexBits = 0x1F;  // next tip, 0..14
    static constexpr std::uint8_t kPuzzleTipShown = 0x20;
    static constexpr std::uint8_t kAllTipsShown = 0x40;  // also unlocks every special gem and the coins
    static constexpr std::uint8_t kTutorialDone = 0x80;
    static constexpr int kLastTip = 14;
    // Stored for a best score made before a difficulty was recorded; it names
    // no difficulty and reads as Easy.
    static constexpr std::uint8_t kNoDifficulty = 50;

    std::uint8_t fullScreen = 0;   // 0: windowed
    std::uint8_t volume = 100;     // 0..100, music and effects
    std::uint8_t mazeNumber = 0;   // last map started as a new maze
    std::uint32_t bestScore = 0;   // 0: none recorded
    std::uint32_t bestTime = 0;    // seconds
    std::uint32_t reserved12 = 0;  // kept as read
    std::uint8_t reserved16 = 0;   // kept as read
    std::uint8_t tips = 1;         // non-zero: a tip before each level
    std::uint8_t progress = 0;
    std::uint8_t difficulty = 1;  // 1 Easy .. 4 Extreme
    std::uint8_t bestDifficulty = kNoDifficulty;

    // The record as stored; the padding bytes are 0.
    Bytes toBytes() const;
    // Takes the first count bytes (at most 24) into the fields they cover;
    // the other fields keep their values.
    void fromBytes(const std::uint8_t* bytes, std::size_t count);
    // Values a file may hold that the game cannot use: a tip index above 14
    // becomes 0, a difficulty outside 1..4 becomes 1, a volume above 100
    // becomes 100.
    void clampValues();

    int tipIndex() const { return progress & kTipIndexBits; }
    bool allTipsShown() const { return (progress & kAllTipsShown) != 0; }
    // Tip row i has been reached: the index is at least i, or every tip was shown.
    bool reachedTip(int row) const { return allTipsShown() || tipIndex() >= row; }
    // The tip index moves on by one; past the last tip it returns to 0 and
    // every tip counts as shown. The other bits stay.
    void advanceTip();
};

// Reads the record from the per-user copy, else from the program-folder copy.
// A copy shorter than 24 bytes counts as unreadable when the other copy is
// complete; when neither is complete, what was read is taken over the
// defaults, from the per-user copy when it opened. A whole per-user copy
// gives way to the program-folder copy only when it was left behind by the
// saves: older than that copy, different, and it cannot be written. The
// values read are clamped. False when neither file opened (the record is
// then unchanged). Only regular files are read. Each copy passed over for a
// reason the player should hear of (not a regular file, not readable, left
// behind) adds a line to notes.
bool readConfigFiles(const std::string& perUserPath, const std::string& programPath, GameConfig& config,
                     std::vector<std::string>* notes = nullptr);

// The two copies the game keeps.
std::string perUserConfigPath();  // the per-user data folder + "\wdr_config.cfg"
std::string programConfigPath();  // "config.cfg" in the program folder
