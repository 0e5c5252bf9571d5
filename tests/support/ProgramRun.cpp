#include "support/ProgramRun.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>

namespace vorl::testkit {

void installProgramData(const TempDir& dir)
{
    const std::string command = "cp -r '" + std::string(VORL_TEST_BUILD_DIR) + "/data' '" + dir.path() + "/'";
    ASSERT_EQ(std::system(command.c_str()), 0);
}

ProgramRun runProgram(const TempDir& dir, const std::string& script, const std::string& environment)
{
    writeFile(dir.file("script.txt"), script);
    const std::string home = "HOME='" + dir.path() + "' XDG_DATA_HOME='" + dir.file("xdg") + "'";
    const std::string command = "cd '" + dir.path() + "' && " + home + " " + environment + " VORL_PROGRAM_DIR='" +
                                dir.path() + "' VORL_SCRIPT='" + dir.file("script.txt") +
                                "' SDL_VIDEODRIVER=dummy SDL_RENDER_DRIVER=software SDL_AUDIODRIVER=dummy '" +
                                VORL_TEST_BUILD_DIR + "/wendrath' > '" + dir.file("out.txt") + "' 2>&1";
    const int raw = std::system(command.c_str());
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, readFile(dir.file("VORL.log.html"))};
}

}  // namespace vorl::testkit
