/*
 * Builds the addresses of the score table and the score upload and hands them to the browser.
 * readScoreSettings has to run first: it lays the environment over the defaults, logs refused
 * values and decides whether the pages are offered at all. openScorePage then composes the address
 * from those settings and, for an upload, the current record. Number texts pass through
 * shiftedText before percentEncode, because a shifted digit can be a byte that a URL cannot carry.
 */
#include "game/menus/ScorePages.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <string>

#include "KAppTools.h"
#include "engine/core/Logger.h"
#include "engine/core/Singleton.h"
#include "game/Game.h"
#include "game/config/GameConfig.h"
#include "game/core/Screens.h"
#include "game/menus/GuiController.h"
#include "gui/ImageButton.h"

namespace {

// A variable that is set but empty counts as unset, so it cannot blank out a default.
const char* environment(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0' ? value : nullptr;
}

void takeText(const char* name, std::string& into)
{
    if (const char* value = environment(name)) into = value;
}

void takeShift(const char* name, int& into, std::vector<std::string>& problems)
{
    const char* value = environment(name);
    if (value == nullptr) return;
    char* end = nullptr;
    // strtol reports overflow through errno and leaves it alone on success, so an older error has
    // to be cleared first.
    errno = 0;
    const long shift = std::strtol(value, &end, 10);
    // Text without digits leaves end at value, and "12x" stops at the x; both are refused. The
    // range is tested while the number is still a long, before the cast to int could change it.
    if (errno == 0 && end != value && *end == '\0' && shift >= ScoreSettings::kMinShift &&
        shift <= ScoreSettings::kMaxShift) {
        into = static_cast<int>(shift);
        return;
    }
    problems.push_back(std::string(name) + " \"" + value + "\" is not a whole number from " +
                       std::to_string(ScoreSettings::kMinShift) + " to " + std::to_string(ScoreSettings::kMaxShift) +
                       "; the shift " + std::to_string(into) + " is used instead.");
}

// Only the text is lowered, so the prefix must be given in lower case. The cast is needed because
// tolower is undefined for negative char values.
bool startsWithNoCase(const std::string& text, const std::string& prefix)
{
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
}

}  // namespace

ScoreSettings ScoreSettings::fromEnvironment(std::vector<std::string>& problems)
{
    ScoreSettings s;
    takeText("WENDRATH_SCORE_SITE", s.site);
    takeText("WENDRATH_SCORE_UID", s.uid);
    takeText("WENDRATH_SCORE_CLASS", s.access);
    takeText("WENDRATH_SCORE_ROOT", s.root);
    takeShift("WENDRATH_SCORE_SHIFT_P", s.shiftScore, problems);
    takeShift("WENDRATH_SCORE_SHIFT_U", s.shiftTime, problems);
    takeShift("WENDRATH_SCORE_SHIFT_Z", s.shiftDifficulty, problems);
    return s;
}

std::string ScoreSettings::siteProblem() const
{
    // A space or a control character would reach the browser as part of the
    // address, and a newline would split the line the address is recorded on.
    const auto unfit = [](char c) {
        // Where char is signed, a byte from 0x80 up would be negative and count as a control
        // character; as an unsigned char it passes.
        const auto byte = static_cast<unsigned char>(c);
        return byte <= ' ' || byte == 0x7F;
    };
    if (std::any_of(site.begin(), site.end(), unfit)) {
        std::string shown;
        // The unfit characters are encoded so that the message stays on one line: a newline
        // appears as %0A.
        for (char c : site) shown += unfit(c) ? percentEncode(std::string(1, c)) : std::string(1, c);
        return "the score site \"" + shown +
               "\" (WENDRATH_SCORE_SITE) holds a space or a control character (shown percent-encoded)";
    }
    // The index just past the scheme, 0 when neither scheme matches. A bare scheme ends at this
    // index and a third slash there leaves the host empty, so both are refused.
    std::size_t host = 0;
    if (startsWithNoCase(site, "https://")) host = 8;
    else if (startsWithNoCase(site, "http://")) host = 7;
    const bool hasHost = host > 0 && host < site.size() && site[host] != '/';
    if (hasHost) return "";
    return "the score site \"" + site + "\" (WENDRATH_SCORE_SITE) is not an http or https address";
}

std::string percentEncode(const std::string& value)
{
    static const char* const hex = "0123456789ABCDEF";
    std::string out;
    for (char c : value) {
        // isalnum depends on the locale; the limit of 128 below keeps accented letters from
        // passing as unreserved.
        const auto byte = static_cast<unsigned char>(c);
        // The unreserved characters of a URI go as they are.
        if ((std::isalnum(byte) != 0 && byte < 128) || c == '-' || c == '.' || c == '_' || c == '~') {
            out += c;
        } else {
            // The high half of the byte comes first: a slash is 0x2F and becomes "%2F".
            out += '%';
            out += hex[byte >> 4];
            out += hex[byte & 15];
        }
    }
    return out;
}

// With the default shift of 17 the score "120" becomes "BCA": codes 49, 50 and 48 turn into 66, 67
// and 65. The sum is an int, so negative shifts work too. At the limits, '0' gives 48 - 47 = 1 and
// '9' gives 57 + 198 = 255, so no digit becomes 0 or wraps.
std::string shiftedText(const std::string& text, int shift)
{
    std::string out;
    for (char c : text) out += static_cast<char>((static_cast<unsigned char>(c) + shift) & 0xFF);
    return out;
}

std::string scoreTableAddress(const ScoreSettings& settings) { return settings.site + "wdr_scores.php?ref=2"; }

// The site is joined as it stands, so its value has to end in the slash before the page's name.
// The difficulty travels only in its shifted form, as "z".
std::string scoreUploadAddress(const ScoreSettings& settings, const GameConfig& config)
{
    const std::string score = std::to_string(config.bestScore);
    const std::string seconds = std::to_string(config.bestTime);
    const std::string difficulty = std::to_string(config.bestDifficulty);
    return settings.site + "wdr_upload.php?ref=2&uid=" + percentEncode(settings.uid) +
           "&score=" + percentEncode(score) + "&time=" + percentEncode(seconds) +
           "&class=" + percentEncode(settings.access) + "&lang=eng&root=" + percentEncode(settings.root) +
           "&p=" + percentEncode(shiftedText(score, settings.shiftScore)) +
           "&u=" + percentEncode(shiftedText(seconds, settings.shiftTime)) +
           "&z=" + percentEncode(shiftedText(difficulty, settings.shiftDifficulty));
}

void GuiController::readScoreSettings()
{
    std::vector<std::string> problems;
    scoreSettings_ = ScoreSettings::fromEnvironment(problems);
    for (const std::string& problem : problems) vorl::Logger::log(problem, 1);
    const std::string problem = scoreSettings_.siteProblem();
    scorePagesOffered_ = problem.empty();
    if (!scorePagesOffered_) vorl::Logger::log("The score pages are not offered: " + problem + ".", 1);
}

void GuiController::openScorePage(bool upload)
{
    if (!scorePagesOffered_) return;
    Game* game = vorl::Singleton<Game>::instance();
    // The request as the record stands now.
    const std::string address =
        upload ? scoreUploadAddress(scoreSettings_, game->getConfig()) : scoreTableAddress(scoreSettings_);
    // Tested before full screen is left, so a refused address does not change the display.
    if (address.size() > KAppTools::kMaxUrlLength) {
        vorl::Logger::log("The score page's address is " + std::to_string(address.size()) +
                              " characters long, more than the " + std::to_string(KAppTools::kMaxUrlLength) +
                              " a browser is handed: it is not opened.",
                          1);
        return;
    }
    // Out of full screen through the box's own row (which clears byte 0 and
    // toggles), before the browser comes up.
    if (game->getConfig().fullScreen != 0)
        findWidget<vorl::CheckBox>("Options", "options/fullscreen")->setChecked(false);
    std::string problem;
    if (KAppTools::openUrl(address, !upload, &problem)) return;
    // Said where the player looks, with the address to open by hand; the log
    // keeps it too, to copy from.
    vorl::Logger::log("The score page could not be opened: " + problem + ". Its address: " + address, 1);
    KAppTools::messageBox("The web page could not be opened",
                          "The browser could not be started: " + problem + ".\n\nThe page's address:\n" + address);
}
