#pragma once
// The on-line ranking's two pages, opened in the player's browser: the score
// table and the upload of the best Arcade score, whose query carries the
// score, its time and its difficulty, each also in a shifted form that the
// ranking server checks. The game sends nothing itself.
#include <string>
#include <vector>

struct GameConfig;

// What the ranking server and the game share. Each value comes from its
// environment variable when that is set (WENDRATH_SCORE_SITE, _UID, _CLASS,
// _ROOT, _SHIFT_P, _SHIFT_U, _SHIFT_Z), else from the default here.
struct ScoreSettings {
    // Scheme, host and path prefix of both pages; http or https only.
    std::string site = "https://wendrath.example/ranking/";
    std::string uid = "40213";                // the game's number at the server
    std::string access = "WDR7K2M9Q4X8B3N6";  // the "class" value
    std::string root = "/wendrath/v1/";       // the server's folder
    // Added to each character's code of the shifted "p" (score), "u"
    // (seconds) and "z" (difficulty) values; a shift keeps every digit
    // within the codes 1..255.
    int shiftScore = 17;
    int shiftTime = 49;
    int shiftDifficulty = 20;

    static constexpr int kMinShift = 1 - '0';
    static constexpr int kMaxShift = 255 - '9';

    // The defaults with the environment's values over them. A shift that is
    // not a whole number within kMinShift..kMaxShift keeps its default; each
    // such value adds a line to problems.
    static ScoreSettings fromEnvironment(std::vector<std::string>& problems);
    // Empty when the site is an http or https address with a host and holds
    // no space or control character; else why the pages cannot be offered.
    std::string siteProblem() const;
};

// Every byte outside RFC 3986's unreserved characters (letters, digits,
// "-", ".", "_", "~") as %XX.
std::string percentEncode(const std::string& value);
// The text with each character's code raised by shift (within 0..255).
std::string shiftedText(const std::string& text, int shift);

// The score table: site + "wdr_scores.php?ref=2".
std::string scoreTableAddress(const ScoreSettings& settings);
// The upload of the record's best score: site + "wdr_upload.php?" and the ten
// keys in their order, every value percent-encoded.
std::string scoreUploadAddress(const ScoreSettings& settings, const GameConfig& config);
