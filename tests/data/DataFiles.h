#pragma once
// Helpers of the data-tree tests: where the generated tree and the tools
// are, and the names in a folder. Files and scratch folders come from
// support/TestSupport.h, pictures are read with the picture generator's
// readers (canvas.h).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/TestSupport.h"

namespace datatest {

inline std::string buildPath(const std::string& relative) { return std::string(VORL_TEST_BUILD_DIR) + "/" + relative; }
inline std::string sourcePath(const std::string& relative)
{
    return std::string(VORL_TEST_SOURCE_DIR) + "/" + relative;
}

// The names in a folder, in the order the folder lists them.
inline std::vector<std::string> folderEntries(const std::string& path)
{
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(path)) names.push_back(e.path().filename().string());
    return names;
}

}  // namespace datatest
