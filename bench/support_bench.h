#pragma once
// Headless runs for benchmarks, on the fake clock and torn down in order: a
// bare engine on a program folder, and a program folder for the whole Game
// whose data folders are the build's.
#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "engine/Engine.h"
#include "engine/core/Logger.h"
#include "engine/core/Singleton.h"
#include "tools/headless/HeadlessStart.h"
#include "tools/headless/ScratchFolder.h"
#include "tools/headless/ShippedData.h"

namespace vorl::bench {

// A logger and an initialised Engine, the program folder also the per-user
// folder.
class HeadlessEngine {
public:
    // programDir: the program folder; empty makes a temporary one, removed
    // afterwards.
    explicit HeadlessEngine(const std::string& programDir = "")
    {
        if (programDir.empty()) scratch_ = std::make_unique<headless::ScratchFolder>("vorl-bench");
        folder_ = programDir.empty() ? scratch_->path() : programDir;
        headless::startPlatform(folder_, folder_);
        logger_.init();
        headless::startEngine("bench");
    }
    ~HeadlessEngine()
    {
        Singleton<Engine>::destroy();
        logger_.release();
    }
    const std::string& folder() const { return folder_; }

private:
    std::unique_ptr<headless::ScratchFolder> scratch_;
    std::string folder_;
    Logger logger_;
};

// A temporary program folder whose data folders are the build's, linked,
// with its per-user folder inside; the folder goes when the object does.
class GameFolder {
public:
    // ownMazeFolder: an empty maze folder of its own for the benchmark to
    // fill, instead of the build's.
    explicit GameFolder(bool ownMazeFolder = false) : folder_("wendrath-bench")
    {
        std::set<std::string> leftOut;
        if (ownMazeFolder) leftOut.insert("mazes");
        headless::installShippedData(std::string(VORL_BENCH_BUILD_DIR) + "/data", folder_.path(), {}, leftOut);
        if (ownMazeFolder) std::filesystem::create_directory(folder_.file("data/mazes"));
    }
    // The platform headless with this folder as program folder.
    void configure() const { headless::startPlatform(folder_.path(), folder_.file("appdata")); }
    const std::string& path() const { return folder_.path(); }

private:
    headless::ScratchFolder folder_;
};

}  // namespace vorl::bench
