#pragma once
// A headless engine for benchmarks: a temporary program folder, a fake clock,
// a logger and an initialised Engine, torn down in order.
#include <cstdlib>
#include <filesystem>
#include <string>

#include "Headless.h"
#include "KAppTools.h"
#include "engine/Engine.h"
#include "engine/core/Logger.h"
#include "engine/core/Singleton.h"
#include "gui/GuiManager.h"

namespace vorl::bench {

class HeadlessEngine {
public:
    // programDir: the program folder; empty makes a temporary one, removed
    // afterwards.
    explicit HeadlessEngine(const std::string& programDir = "")
    {
        if (programDir.empty()) {
            char pattern[] = "/tmp/vorl-bench-XXXXXX";
            folder_ = mkdtemp(pattern);
            temporary_ = true;
        } else {
            folder_ = programDir;
        }
        plat::test::Options options;
        options.programDir = folder_;
        options.appDataDir = folder_;
        plat::test::configure(options);
        KAppTools::init();
        logger_.init();
        Singleton<Engine>::create();
        Singleton<Engine>::instance()->setGuiToolkit(GuiManager::toolkit());
        DisplaySettings display;
        display.setTitle("bench");
        Singleton<Engine>::instance()->setDisplaySettings(display);
        Singleton<Engine>::instance()->init();
    }
    ~HeadlessEngine()
    {
        Singleton<Engine>::destroy();
        logger_.release();
        std::error_code ignored;
        if (temporary_) std::filesystem::remove_all(folder_, ignored);
    }
    const std::string& folder() const { return folder_; }

private:
    std::string folder_;
    bool temporary_ = false;
    Logger logger_;
};

}  // namespace vorl::bench

namespace vorl::bench {

// A temporary program folder whose data folders are the build's, with the
// platform headless on the fake clock and its per-user folder inside; the
// folder goes when the object does.
class GameFolder {
public:
    GameFolder()
    {
        namespace fs = std::filesystem;
        char pattern[] = "/tmp/wendrath-bench-XXXXXX";
        folder_ = mkdtemp(pattern);
        const fs::path data = fs::path(VORL_BENCH_BUILD_DIR) / "data";
        fs::create_directories(fs::path(folder_) / "data");
        for (const char* f : {"base", "sound", "gfx", "fonts", "anims", "gui", "mazes"})
            fs::create_directory_symlink(data / f, fs::path(folder_) / "data" / f);
    }
    ~GameFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    // The platform headless with this folder as program folder.
    void configure() const
    {
        plat::test::Options options;
        options.programDir = folder_;
        options.appDataDir = folder_ + "/appdata";
        plat::test::configure(options);
        KAppTools::init();
    }
    const std::string& path() const { return folder_; }

private:
    std::string folder_;
};

}  // namespace vorl::bench
