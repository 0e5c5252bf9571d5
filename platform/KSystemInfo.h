#pragma once
// System facts for the log's system block.
#include <cstdint>
#include <string>

struct KOsVersion {
    int platform = 0;         // 0 PC, 1 MAC, 2 POCKETPC
    std::string servicePack;  // the OS name and release
    int major = 0;
    int minor = 0;
    int build = 0;
    int platformId = 0;
};

class KSystemInfo {
public:
    std::uint64_t getTotalMemory();  // bytes
    std::string getSoundDevice();    // first sound capture device, "" when none
    std::string getDisplayDevice();  // video driver (and display) name
    KOsVersion getOsVersion();
};
