/*
 * Builds a program's data folder out of a shipped tree, linking each folder unless the caller
 * wants it copied or left out.
 */
#include "tools/headless/ShippedData.h"

#include <filesystem>
#include <vector>

#include "game/core/DataFolders.h"

namespace vorl::headless {

namespace fs = std::filesystem;

std::string folderName(const std::string& dataFolder)
{
    // "data\" before it, '\' after it.
    const std::string prefix = "data\\";
    // For "data\maze\" this takes 10 - 5 - 1 = 4 characters from position 5: "maze". Both ends are
    // cut unchecked.
    return dataFolder.substr(prefix.size(), dataFolder.size() - prefix.size() - 1);
}

void installShippedData(const std::string& shippedTree, const std::string& programDir,
                        const std::set<std::string>& copied, const std::set<std::string>& leftOut)
{
    std::vector<std::string> folders;
    for (const char* folder : kDataFolders) folders.push_back(folderName(folder));
    folders.push_back(folderName(kMazeFolder));
    const fs::path data = fs::path(programDir) / "data";
    fs::create_directories(data);
    for (const std::string& folder : folders) {
        // Being left out wins over being copied.
        if (leftOut.count(folder) != 0) continue;
        // Writes to a copy stay in programDir, while writes through a link reach the shipped tree.
        if (copied.count(folder) != 0)
            fs::copy(fs::path(shippedTree) / folder, data / folder, fs::copy_options::recursive);
        else fs::create_directory_symlink(fs::path(shippedTree) / folder, data / folder);
    }
}

}  // namespace vorl::headless
