#include "support/ProgramRun.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>

namespace vorl::testkit {

void installProgramData(const TempDir& dir)
{
    const std::string command = "cp -r '" + std::string(VORL_TEST_BUILD_DIR) + "/data' '" + dir.path() + "/'";
    ASSERT_EQ(std::system(command.c_str()), 0);
}

ProgramRun runProgramWith(const TempDir& dir, const std::string& script, const std::string& environment)
{
    writeFile(dir.file("script.txt"), script);
    const std::string home = "HOME='" + dir.path() + "' XDG_DATA_HOME='" + dir.file("xdg") + "'";
    const std::string command = "cd '" + dir.path() + "' && env " + environment + " " + home + " VORL_PROGRAM_DIR='" +
                                dir.path() + "' VORL_SCRIPT='" + dir.file("script.txt") + "' '" + VORL_TEST_BUILD_DIR +
                                "/wendrath' > '" + dir.file("out.txt") + "' 2>&1";
    const int raw = std::system(command.c_str());
    const std::string log = dir.file("VORL.log.html");
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, fileExists(log) ? readFile(log) : std::string()};
}

ProgramRun runProgram(const TempDir& dir, const std::string& script, const std::string& environment)
{
    return runProgramWith(dir, script,
                          environment + " SDL_VIDEODRIVER=dummy SDL_RENDER_DRIVER=software SDL_AUDIODRIVER=dummy");
}

Script& Script::at(int frame)
{
    frame_ = frame;
    return *this;
}

Script& Script::wait(int frames)
{
    frame_ += frames;
    return *this;
}

Script& Script::step(const std::string& command)
{
    text_ << frame_ << ' ' << command << '\n';
    return *this;
}

Script& Script::click(int x, int y)
{
    step("mouse " + std::to_string(x) + " " + std::to_string(y));
    wait(1).step("press left");
    wait(1).step("release left");
    return wait(8);
}

Script& Script::tap(const std::string& key)
{
    step("key down " + key);
    wait(1).step("key up " + key);
    return wait(5);
}

std::vector<std::string> menuRecord(const std::string& recordPath)
{
    std::vector<std::string> lines;
    std::istringstream in(readFile(recordPath));
    for (std::string line; std::getline(in, line);) {
        line = line.substr(line.find(' ') + 1);
        if (line == "sound buttonclic.ogg 100") line = "click";
        else if (line.rfind("sound ", 0) == 0) continue;
        lines.push_back(line);
    }
    return lines;
}

void keepScreenshots(const TempDir& run, const std::string& folder)
{
    namespace fs = std::filesystem;
    const fs::path to = fs::path(VORL_TEST_BUILD_DIR) / "test-failures" / folder;
    fs::create_directories(to);
    for (const auto& entry : fs::directory_iterator(run.path()))
        if (entry.path().extension() == ".png")
            fs::copy_file(entry.path(), to / entry.path().filename(), fs::copy_options::overwrite_existing);
}

}  // namespace vorl::testkit
