#pragma once
// A headless engine for benchmarks: a temporary program folder, a fake clock,
// a logger and an initialised Engine, torn down in order.
#include <cstdlib>
#include <filesystem>
#include <string>

#include "Headless.h"
#include "KAppTools.h"
#include "engine/core/Engine.h"
#include "engine/core/Logger.h"
#include "engine/core/Singleton.h"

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
