#include "KSystemInfo.h"

#include "Internal.h"

#include <sys/utsname.h>

#include <cstdlib>

std::uint64_t KSystemInfo::getTotalMemory()
{
    const int mb = SDL_GetSystemRAM();
    return mb > 0 ? static_cast<std::uint64_t>(mb) << 20 : 0;
}

std::string KSystemInfo::getSoundDevice()
{
    // The first capture device, as the log block has always named it. The
    // audio subsystem stays up for the sound code that follows.
    if (!SDL_WasInit(SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return "";
    if (SDL_GetNumAudioDevices(1) <= 0) return "";
    const char* name = SDL_GetAudioDeviceName(0, 1);
    return name ? name : "";
}

std::string KSystemInfo::getDisplayDevice()
{
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver ? driver : "";
}

KOsVersion KSystemInfo::getOsVersion()
{
    KOsVersion v;
    utsname u;
    if (uname(&u) != 0) return v;
    v.servicePack = std::string(u.sysname) + " " + u.release;
    // "6.1.0-18-amd64": major 6, minor 1, build 0.
    const char* p = u.release;
    int* fields[] = {&v.major, &v.minor, &v.build};
    for (int* field : fields) {
        char* end = nullptr;
        const long n = std::strtol(p, &end, 10);
        if (end == p) break;
        *field = static_cast<int>(n);
        p = end;
        if (*p != '.') break;
        ++p;
    }
    return v;
}
