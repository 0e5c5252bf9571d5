#pragma once
// Helpers of the data-tree tests: where the generated tree and the tools
// are, the names in a folder, and reading TGA pictures. Files and scratch
// folders come from support/TestSupport.h.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "support/TestSupport.h"

namespace datatest {

inline std::string buildPath(const std::string& relative) { return std::string(VORL_TEST_BUILD_DIR) + "/" + relative; }
inline std::string sourcePath(const std::string& relative) { return std::string(VORL_TEST_SOURCE_DIR) + "/" + relative; }

// The names in a folder, in the order the folder lists them.
inline std::vector<std::string> folderEntries(const std::string& path) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(path)) names.push_back(e.path().filename().string());
    return names;
}

// A decoded TGA picture: RGBA, first row the top row.
struct Picture {
    int width = 0;
    int height = 0;
    std::uint8_t type = 0;
    std::uint8_t depth = 0;
    std::uint8_t descriptor = 0;
    std::vector<std::uint8_t> rgba;
    std::uint8_t alpha(int x, int y) const { return rgba[static_cast<size_t>((y * width + x) * 4 + 3)]; }
};

// Reads an uncompressed 32-bit TGA; `ok` is false for anything else.
inline bool readTga(const std::string& path, Picture& pic) {
    const std::string data = vorl::testkit::readFile(path);
    if (data.size() < 18) return false;
    auto byte = [&](size_t i) { return static_cast<std::uint8_t>(data[i]); };
    pic.type = byte(2);
    pic.width = byte(12) | (byte(13) << 8);
    pic.height = byte(14) | (byte(15) << 8);
    pic.depth = byte(16);
    pic.descriptor = byte(17);
    const size_t start = 18 + byte(0);
    const size_t size = static_cast<size_t>(pic.width) * static_cast<size_t>(pic.height) * 4;
    if (pic.type != 2 || pic.depth != 32 || data.size() < start + size) return false;
    pic.rgba.resize(size);
    const bool topFirst = (pic.descriptor & 0x20) != 0;
    for (int y = 0; y < pic.height; ++y) {
        const int row = topFirst ? y : pic.height - 1 - y;
        for (int x = 0; x < pic.width; ++x) {
            const size_t src = start + static_cast<size_t>((row * pic.width + x) * 4);
            const size_t dst = static_cast<size_t>((y * pic.width + x) * 4);
            pic.rgba[dst] = byte(src + 2);
            pic.rgba[dst + 1] = byte(src + 1);
            pic.rgba[dst + 2] = byte(src);
            pic.rgba[dst + 3] = byte(src + 3);
        }
    }
    return true;
}

}  // namespace datatest
