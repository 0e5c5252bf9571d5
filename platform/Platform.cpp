// Path helpers, the key-name table and the platform's shutdown.
#include "Platform.h"

#include "Internal.h"

#include <SDL_image.h>
#include <SDL_mixer.h>
#include <dirent.h>
#include <sys/stat.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace plat {

// clang-format off
const char* const kKeyNames[93] = {
    "left", "up", "down", "right", "space", "lshift", "rshift", "return", "rcontrol", "lcontrol",
    "f1", "f2", "f3", "f4", "f5", "f6", "f7", "f8", "f9", "f10", "f11", "f12",
    "back", "tab", "escape",
    "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m",
    "n", "o", "p", "q", "r", "s", "t", "u", "v", "w", "x", "y", "z",
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
    "num0", "num1", "num2", "num3", "num4", "num5", "num6", "num7", "num8", "num9",
    "multiply", "add", "substract", "decimal", "divide", "clear", "menu", "lwin", "rwin",
    "numlock", "scroll", "oem1", "oemplus", "comma", "minus", "period",
    "oem2", "oem3", "oem4", "oem5", "oem6", "oem7",
};
// clang-format on

int keyIndex(const std::string& name)
{
    // The match is exact and case-sensitive, and the place in the table is the key's number:
    // "left" gives 0, "space" 4, an unknown name -1. The bound must stay equal to the table's
    // length.
    for (int i = 0; i < 93; ++i)
        if (name == kKeyNames[i]) return i;
    return -1;
}

// Only the part after the prefix measured by systemFolderLength has its backslashes turned into
// slashes; the prefix itself is kept byte for byte.
std::string nativePath(const std::string& path)
{
    std::string out = path;
    const auto folderEnd = out.begin() + static_cast<std::ptrdiff_t>(detail::systemFolderLength(path));
    std::replace(folderEnd, out.end(), '\\', '/');
    return out;
}

std::FILE* fopen(const std::string& path, const char* mode) { return std::fopen(nativePath(path).c_str(), mode); }

bool isFolder(const std::string& path)
{
    struct stat st;
    return stat(nativePath(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Trailing slashes are dropped before the stat, but a lone "/" keeps its one, so the root is still
// found.
bool exists(const std::string& path)
{
    // "data/" of a file named data: the file is there, whatever the slash says.
    std::string native = nativePath(path);
    while (native.size() > 1 && native.back() == '/') native.pop_back();
    struct stat st;
    return stat(native.c_str(), &st) == 0;
}

// An empty result means the folder can be listed. It is really opened, since a stat can succeed on
// a folder that may not be read.
std::string listingProblem(const std::string& path)
{
    DIR* folder = opendir(nativePath(path).c_str());
    if (folder == nullptr) return std::strerror(errno);
    closedir(folder);
    return "";
}

DataFileCheck checkDataFile(const std::string& path)
{
    struct stat st;
    return detail::checkDataFile(path, st);
}

// The stat result is handed back through st, so a caller can use the very one the check was made
// on; it is filled only when the kind is not MISSING.
DataFileCheck detail::checkDataFile(const std::string& path, struct stat& st)
{
    DataFileCheck check;
    if (stat(nativePath(path).c_str(), &st) != 0) {
        check.kind = DataFileCheck::MISSING;
        check.problem = std::string("it cannot be found (") + std::strerror(errno) + ")";
        return check;
    }
    // stat follows symbolic links, so a link to a regular file passes. A pipe is refused here,
    // before an open of it could block.
    if (!S_ISREG(st.st_mode)) {
        check.kind = DataFileCheck::NOT_REGULAR;
        check.problem = S_ISDIR(st.st_mode) ? "it is a folder, not a regular file" : "it is not a regular file";
        return check;
    }
    check.size = static_cast<std::uint64_t>(st.st_size);
    // A file of exactly the limit passes; a larger one still reports its size.
    if (check.size > kMaxDataFileBytes) {
        check.kind = DataFileCheck::TOO_LARGE;
        check.problem = "it is " + std::to_string(check.size) + " bytes long, more than the " +
                        std::to_string(kMaxDataFileBytes) + " a data file may have";
    }
    return check;
}

const char* rendererName()
{
    // The name is copied, so the pointer outlives the renderer; the next successful call
    // overwrites it, and names are cut at 63 characters.
    static char name[64];
    SDL_RendererInfo info;
    SDL_Renderer* r = detail::renderer();
    if (!r || SDL_GetRendererInfo(r, &info) != 0 || !info.name) return "";
    SDL_strlcpy(name, info.name, sizeof name);
    return name;
}

std::string rendererSummary() { return detail::renderer() ? detail::rendererSummary() : std::string(); }

std::string videoProblem() { return detail::videoProblem(); }

void shutdown()
{
    // These two come before the test for SDL, so they run even when it never came up. Decoding
    // stops before IMG_Quit because its workers call SDL_image.
    detail::endRendererProbe();
    detail::stopDecoding();
    if (!detail::sdlUp()) return;
    // Sounds are closed while the mixer is still up, and window resources before SDL_Quit takes
    // the video down.
    detail::closeAllSounds();
    detail::closeWindowResources();
    detail::closeJoysticks();
    Mix_Quit();
    IMG_Quit();
    // SDL's video would close the window on a connection that is gone, and
    // wait for ever for its answer.
    if (!detail::displayLost()) SDL_Quit();
    detail::markShutDown();
}

}  // namespace plat
