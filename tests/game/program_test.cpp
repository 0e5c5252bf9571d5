// Runs the real program headless with a script, as a player's machine would
// start it, and reads what it leaves behind.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <unistd.h>
#include <csignal>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "support/ProgramRun.h"
#include "support/TestSupport.h"
#include "support/XServer.h"

namespace {

using vorl::testkit::TempDir;

using vorl::testkit::installProgramData;
using vorl::testkit::ProgramRun;
using vorl::testkit::runProgram;
using vorl::testkit::runProgramWith;

// Runs the built program as its own process in a fresh temporary folder, steers it with a script
// of frame-numbered steps and judges it from outside: by exit status, by the output caught in
// out.txt, by the log and by the files it leaves. Where a run has to get as far as the menu,
// installProgramData lays out the data first. The failure tests spoil one thing, such as the data
// tree, the log's path or the script, and expect a message that names it. Log entries are compared
// as a level digit, a colon and the text.
TEST(Program, StartsAndClosesWithACompleteLog)
{
    TempDir dir;
    installProgramData(dir);
    const ProgramRun run = runProgram(dir, "0 clock fake\n120 close\n");
    ASSERT_EQ(run.status, 0) << vorl::testkit::readFile(dir.file("out.txt"));
    EXPECT_EQ(run.log.rfind("<html>\n", 0), 0u);
    EXPECT_NE(run.log.find("= SYSTEM SPECS"), std::string::npos);
    const auto entries = vorl::testkit::logEntries(run.log);
    // The landmarks in order, with anything between them.
    // clang-format off
    const std::vector<std::string> landmarks = {
        "3:New Logger Registered", "3:Initialising game", "3:\tLoading config file", "3:\tLoading config file .. OK",
        "3:\tInitialising engine", "3:Initialising Misc Tools", "3:Creating window .. OK",
        "3:\tInitialising engine .. OK", "3:\tLoading base files", "3:\tLoading base files .. OK",
        "3:\tLoading resources", "3:\tLoading resources .. OK", "3:\tCreating maze", "3:" + dir.path() + "/config.cfg",
        "3:\tCreating maze .. OK", "3:Initialising game .. OK",
        "3:" + dir.path() + "/", "3:Deleting Game", "3:Logger Released", "3:Logger Released",
    };
    // clang-format on
    std::size_t at = 0;
    for (const std::string& mark : landmarks) {
        while (at < entries.size() && entries[at] != mark) ++at;
        ASSERT_LT(at, entries.size()) << "missing or out of order: " << mark;
        ++at;
    }
    EXPECT_EQ(entries.back(), "3:Logger Released");
    const std::string footer = "</font>\n</body>\n</html>\n";
    EXPECT_EQ(run.log.substr(run.log.size() - footer.size()), footer);
}

TEST(Program, TheLogSaysWhichRendererDrawsAndWhy)
{
    TempDir dir;
    // No data is installed and the exit status is left unchecked: the renderer entry is written
    // even though such a run stops for want of screens.
    const ProgramRun run = runProgram(dir, "0 clock fake\n1 close\n");
    const auto entries = vorl::testkit::logEntries(run.log);
    EXPECT_NE(std::find(entries.begin(), entries.end(),
                        "3:Renderer: software, on the window surface: SDL_RENDER_DRIVER=software is asked for"),
              entries.end());
}

// Without a display SDL would fall back on a driver that shows nothing and
// the game would run unseen; instead it stops at once, before its log, and
// says how to run it headless.
TEST(Program, WithoutADisplayItStopsAtOnceSayingHowToRunHeadless)
{
    // The environment is written as arguments of the env command: -u removes a variable and
    // NAME=value sets one. The first case removes the video driver setting so that SDL has to look
    // for a display itself; the second names a driver that does not exist.
    struct Case {
        const char* environment;
        const char* says;
    };
    const Case cases[] = {
        {"-u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u SDL_RENDER_DRIVER SDL_AUDIODRIVER=dummy",
         "There is no display to open the game's window on"},
        {"-u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=nosuchdriver SDL_AUDIODRIVER=dummy",
         "The video driver nosuchdriver could not start"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        const ProgramRun run = runProgramWith(dir, "0 close\n", c.environment);
        const std::string out = vorl::testkit::readFile(dir.file("out.txt"));
        // A clean exit without the message means SDL found a display by another way, so the
        // machine cannot show this case. A failing exit, or the message with status 0, still goes
        // on to the checks below.
        if (run.status == 0 && out.find(c.says) == std::string::npos)
            GTEST_SKIP() << "this machine has a display without DISPLAY or WAYLAND_DISPLAY";
        EXPECT_NE(run.status, 0) << c.environment;
        EXPECT_NE(out.find(c.says), std::string::npos) << out;
        EXPECT_NE(out.find("SDL_VIDEODRIVER=dummy SDL_RENDER_DRIVER=software SDL_AUDIODRIVER=dummy"), std::string::npos)
            << out;
        // An empty log shows that the stop came before the logger wrote its first entry.
        EXPECT_TRUE(run.log.empty()) << "the game started anyway";
    }
}

TEST(Program, AFirstRunWritesBothConfigurationCopies)
{
    TempDir dir;
    installProgramData(dir);
    ASSERT_EQ(runProgram(dir, "0 clock fake\n2 close\n").status, 0);
    const std::string defaults(
        "\x00\x64\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x01\x00\x01\x32\x00\x00\x00", 24);
    EXPECT_EQ(vorl::testkit::readFile(dir.file("config.cfg")), defaults);
    EXPECT_EQ(vorl::testkit::readFile(dir.file("xdg/Wendrath/wdr_config.cfg")), defaults);
}

TEST(Program, TheEventRecordListsWhatTheRunShowedFrameByFrame)
{
    TempDir dir;
    installProgramData(dir);
    const std::string record = dir.file("record.txt");
    // The record's path goes in through the environment, in quotes for the shell.
    const ProgramRun run = runProgram(dir, "0 clock fake\n40 close\n", "VORL_RECORD='" + record + "'");
    ASSERT_EQ(run.status, 0) << vorl::testkit::readFile(dir.file("out.txt"));
    // The splash while the data loads, then the main menu with its music;
    // the screens that are only made hidden are not listed.
    const std::string once = "0 show SplashScreen\n0 hide SplashScreen\n0 show MainMenu\n0 music menu.music.ogg 100\n";
    EXPECT_EQ(vorl::testkit::readFile(record), once);
    // A second run appends.
    ASSERT_EQ(runProgram(dir, "0 clock fake\n2 close\n", "VORL_RECORD='" + record + "'").status, 0);
    // The second run closes at frame 2 instead of 40 and still adds the same four lines, since all
    // of them belong to frame 0.
    EXPECT_EQ(vorl::testkit::readFile(record), once + once);
}

TEST(Program, AMalformedScriptStopsAtStartNamingTheLine)
{
    TempDir dir;
    const ProgramRun run = runProgram(dir, "0 clock fake\n5 jump high\n");
    EXPECT_NE(run.status, 0);
    const std::string out = vorl::testkit::readFile(dir.file("out.txt"));
    // The bad step is the second line of the script, and the message gives file and line as
    // "script.txt:2".
    EXPECT_NE(out.find("script.txt:2"), std::string::npos) << out;
}

// The log of a run that ended: its last entry, and whether the footer closes it.
void expectClosedLog(const ProgramRun& run)
{
    // The size is checked before the subtraction, which is unsigned: a log shorter than the footer
    // would wrap to a huge offset and substr would throw. A failed ASSERT here leaves this helper
    // only, and the calling test goes on.
    const std::string footer = "</font>\n</body>\n</html>\n";
    ASSERT_GE(run.log.size(), footer.size());
    EXPECT_EQ(run.log.substr(run.log.size() - footer.size()), footer);
}

// A run that failed: status 1, the message on the standard error stream and
// as an error in the log, which is closed all the same.
void expectFailureSaid(const TempDir& dir, const ProgramRun& run, const std::string& message)
{
    EXPECT_EQ(run.status, 1);
    const std::string out = vorl::testkit::readFile(dir.file("out.txt"));
    EXPECT_NE(out.find("Wendrath: " + message), std::string::npos) << out;
    const auto entries = vorl::testkit::logEntries(run.log);
    EXPECT_NE(std::find(entries.begin(), entries.end(), "0:" + message), entries.end());
    expectClosedLog(run);
}

TEST(Program, AScriptThatLeavesTheWindowInactiveEndsWithAMessageAndAClosedLog)
{
    TempDir dir;
    installProgramData(dir);
    // Nothing activates the window again: the flip would wait for ever.
    const ProgramRun run = runProgram(dir, "0 clock fake\n5 deactivate\n");
    expectFailureSaid(dir, run,
                      "The script " + dir.file("script.txt") +
                          " leaves the window inactive with no step to activate it again: the game would wait "
                          "for ever.");
    EXPECT_EQ(vorl::testkit::logEntries(run.log).back(), "3:Logger Released");
}

TEST(Program, ADataTreeWithoutScreensStopsNamingTheFolder)
{
    struct Case {
        const char* what;
        std::function<void(const TempDir&)> make;
        const char* message;  // FOLDER: the program folder
    };
    // clang-format off
    const Case cases[] = {
        {"no data folder", [](const TempDir&) {}, "The folder FOLDER/data/ is missing: the game has no screens to show."},
        {"data is a file", [](const TempDir& d) { vorl::testkit::writeFile(d.file("data"), "x"); },
         "FOLDER/data/ is not a folder: the game has no screens to show."},
        {"no data/gui",
         [](const TempDir& d) { std::filesystem::create_directories(d.file("data/sound")); },
         "The folder FOLDER/data/gui/ is missing: the game has no screens to show."},
        {"an empty data/gui",
         [](const TempDir& d) { std::filesystem::create_directories(d.file("data/gui")); },
         "The folder FOLDER/data/gui/ holds no screen files: the game has no screens to show."},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        c.make(dir);
        const ProgramRun run = runProgram(dir, "0 clock fake\n60 close\n");
        EXPECT_EQ(run.status, 1);
        std::string message = c.message;
        message.replace(message.find("FOLDER"), 6, dir.path());
        const std::string out = vorl::testkit::readFile(dir.file("out.txt"));
        EXPECT_NE(out.find("Wendrath: " + message), std::string::npos) << out;
        const auto entries = vorl::testkit::logEntries(run.log);
        EXPECT_NE(std::find(entries.begin(), entries.end(), "0:" + message), entries.end());
        // The start stopped before the game had anything of its own to
        // delete: the shutdown only closes the engine and the log.
        EXPECT_EQ(std::find(entries.begin(), entries.end(), "3:Deleting Game"), entries.end());
        EXPECT_EQ(entries.back(), "3:Logger Released");
        expectClosedLog(run);
    }
}

TEST(Program, AnUnreadableDataFolderStopsNamingItAndWhy)
{
    // Root reads every folder whatever its mode: as root the program runs
    // without the capabilities that let it, as another user would.
    std::string launcher;
    if (geteuid() == 0) {
        launcher = "setpriv --bounding-set=-dac_override,-dac_read_search";
        if (std::system((launcher + " true > /dev/null 2>&1").c_str()) != 0)
            GTEST_SKIP() << "no setpriv to run the program without reading every folder";
    }
    for (const char* folder : {"data", "data/gui"}) {
        SCOPED_TRACE(folder);
        TempDir dir;
        installProgramData(dir);
        const std::string path = dir.file(folder);
        std::filesystem::permissions(path, std::filesystem::perms::none);
        const ProgramRun run = runProgram(dir, "0 clock fake\n60 close\n", "", launcher);
        std::filesystem::permissions(path, std::filesystem::perms::owner_all);  // for the clean-up
        EXPECT_EQ(run.status, 1);
        const std::string message =
            "The folder " + path + "/ cannot be read (Permission denied): the game has no screens to show.";
        const std::string out = vorl::testkit::readFile(dir.file("out.txt"));
        EXPECT_NE(out.find("Wendrath: " + message), std::string::npos) << out;
        const auto entries = vorl::testkit::logEntries(run.log);
        EXPECT_NE(std::find(entries.begin(), entries.end(), "0:" + message), entries.end());
        expectClosedLog(run);
    }
}

TEST(Program, ALogThatCannotBeOpenedIsNamedWithTheReason)
{
    TempDir dir;
    installProgramData(dir);
    // A folder under the log's own name makes opening it for writing fail, whatever rights the
    // user running the tests has.
    std::filesystem::create_directories(dir.file("VORL.log.html"));
    const ProgramRun run = runProgram(dir, "0 clock fake\n60 close\n");
    EXPECT_EQ(run.status, 1);
    const std::string out = vorl::testkit::readFile(dir.file("out.txt"));
    EXPECT_NE(out.find("Wendrath: Trying to log a message to a null (probably could not be opened) file: " +
                       dir.file("VORL.log.html") + " cannot be opened for writing (Is a directory)."),
              std::string::npos)
        << out;
}

TEST(Program, AScriptThatIsAFolderIsRefused)
{
    TempDir dir;
    std::filesystem::create_directories(dir.file("script.txt"));
    const std::string command =
        "cd '" + dir.path() + "' && VORL_PROGRAM_DIR='" + dir.path() + "' VORL_SCRIPT='" + dir.file("script.txt") +
        "' SDL_VIDEODRIVER=dummy SDL_RENDER_DRIVER=software SDL_AUDIODRIVER=dummy timeout 60 '" + VORL_TEST_BUILD_DIR +
        "/wendrath' > '" + dir.file("out.txt") + "' 2>&1";
    const int raw = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(raw));
    EXPECT_EQ(WEXITSTATUS(raw), 2);
    EXPECT_NE(vorl::testkit::readFile(dir.file("out.txt"))
                  .find(dir.file("script.txt") + ": cannot be read: it is a folder, not a regular file"),
              std::string::npos);
}

TEST(Program, TheSplashScreenIsUpWhileTheDataLoads)
{
    TempDir dir;
    installProgramData(dir);
    // The picture is asked for at frame 0, before the main menu has had a frame of its own.
    const ProgramRun run = runProgram(dir, "0 clock fake\n0 screenshot splash.png\n3 close\n");
    ASSERT_EQ(run.status, 0);
    // The start-up walk of the shipped tree logs no error and no warning.
    for (const std::string& entry : vorl::testkit::logEntries(run.log))
        EXPECT_TRUE(entry.rfind("3:", 0) == 0 || entry.rfind("2:", 0) == 0) << entry;
    // Frame 0 is the splash picture, not a cleared frame: a black 800 x 600
    // frame compresses to a few kilobytes, the splash art to far more.
    const std::string shot = vorl::testkit::readFile(dir.file("splash.png"));
    // The limit of 100 KiB lies well above an empty frame and leaves room for the splash art to
    // change.
    EXPECT_GT(shot.size(), 100u * 1024u) << "frame 0 looks empty";
}

TEST(Program, AScreenshotIsTheFrameTheWayThePlayerSawIt)
{
    TempDir dir;
    installProgramData(dir);
    const ProgramRun run = runProgram(dir, "0 clock fake\n30 screenshot shot.png\n60 close\n");
    ASSERT_EQ(run.status, 0);
    const std::string png = vorl::testkit::readFile(dir.file("shot.png"));
    ASSERT_GT(png.size(), 24u);
    EXPECT_EQ(png.substr(1, 3), "PNG");
    // Width and height from the IHDR chunk, big-endian.
    auto be32 = [&](std::size_t at) {
        return (unsigned(static_cast<unsigned char>(png[at])) << 24) |
               (unsigned(static_cast<unsigned char>(png[at + 1])) << 16) |
               (unsigned(static_cast<unsigned char>(png[at + 2])) << 8) |
               unsigned(static_cast<unsigned char>(png[at + 3]));
    };
    EXPECT_EQ(be32(16), 800u);
    EXPECT_EQ(be32(20), 600u);
}

}  // namespace

namespace {

using vorl::testkit::RunningProgram;

const char* const kHeadless = "SDL_VIDEODRIVER=dummy SDL_RENDER_DRIVER=software SDL_AUDIODRIVER=dummy";

// Ctrl-C, a CI's timeout and a closed terminal end the run as a closed
// window does, scripted or not, waiting inactive or not; the process then
// ends by the signal, as whoever sent it expects.
TEST(Program, AQuitSignalEndsAnyRunThroughTheUsualShutdown)
{
    struct Case {
        int signal;
        const char* name;
        const char* script;  // empty: no script
        const char* ready;   // the record line after which the signal comes
    };
    // clang-format off
    const Case cases[] = {
        {SIGTERM, "SIGTERM (Terminated)", "0 clock fake\n", "show MainMenu"},
        {SIGINT, "SIGINT (Interrupt)", "0 clock fake\n", "show MainMenu"},
        {SIGHUP, "SIGHUP (Hangup)", "", "show MainMenu"},
        // On the real clock each wait of the inactive window is a tenth of a
        // second: the activation is hours away.
        {SIGTERM, "SIGTERM (Terminated)", "5 deactivate\n6 census\n100000 activate\n", "census frame"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (*c.script ? " with the script " + std::string(c.script) : " unscripted"));
        TempDir dir;
        installProgramData(dir);
        const std::string record = dir.file("record.txt");
        RunningProgram program(dir, c.script, std::string(kHeadless) + " VORL_RECORD='" + record + "'");
        ASSERT_TRUE(program.awaitRecord(record, c.ready)) << vorl::testkit::readFile(dir.file("out.txt"));
        program.process().signal(c.signal);
        int status = 0;
        const ProgramRun run = program.awaitEnd(60000, status);
        ASSERT_NE(status, -1) << "the run went on after the signal";
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signal) << "wait status " << status;
        const auto entries = vorl::testkit::logEntries(run.log);
        EXPECT_NE(std::find(entries.begin(), entries.end(), "1:The game got " + std::string(c.name) + " and stops."),
                  entries.end());
        EXPECT_NE(std::find(entries.begin(), entries.end(), "3:Deleting Game"), entries.end());
        expectClosedLog(run);
    }
}

// A logout, a dropped ssh -X or an ended X server: the game ends at once
// saying why, with its log closed, and never waits on the dead connection.
TEST(Program, ALostDisplayEndsTheGameAtOnceSayingSo)
{
    vorl::testkit::XServer x;
    if (!x.up()) GTEST_SKIP() << x.why();
    TempDir dir;
    installProgramData(dir);
    const std::string record = dir.file("record.txt");
    // With its display gone the game leaves SDL's video as it is, on purpose:
    // the buffer the D-Bus library keeps for it is not a leak of the game's
    // (a sanitizer build would otherwise report it at exit).
    vorl::testkit::writeFile(dir.file("lsan.supp"), "leak:libdbus-1.so\n");
    // Xlib, meeting the lost connection inside XSync, lets go of its display
    // lock twice; the thread sanitizer sees the pthread calls of a library
    // it did not build and would end the run with its own status.
    vorl::testkit::writeFile(dir.file("tsan.supp"), "mutex:libX11.so\n");
    RunningProgram program(dir, "",
                           "-u SDL_VIDEODRIVER -u SDL_RENDER_DRIVER -u WAYLAND_DISPLAY DISPLAY=" + x.display() +
                               " SDL_AUDIODRIVER=dummy VORL_RECORD='" + record + "' LSAN_OPTIONS=suppressions='" +
                               dir.file("lsan.supp") +
                               "' TSAN_OPTIONS='halt_on_error=1 suppressions=" + dir.file("tsan.supp") + "'");
    ASSERT_TRUE(program.awaitRecord(record, "show MainMenu")) << vorl::testkit::readFile(dir.file("out.txt"));
    x.end();
    int status = 0;
    const ProgramRun run = program.awaitEnd(30000, status);
    ASSERT_NE(status, -1) << "the game did not end";
    expectFailureSaid(dir, run,
                      "The connection to the display " + x.display() +
                          " was lost (the X server ended, or the session it belonged to): the game cannot be shown "
                          "any more.");
}

}  // namespace

namespace {

// On a display the game starts no input method worth the name and no
// session bus: it reads no Compose table (one that would block whoever
// opens it holds nothing up) and, with no session bus announced, runs no
// dbus-launch to start one.
TEST(Program, OnADisplayItReadsNoComposeTableAndStartsNoSessionBus)
{
    vorl::testkit::XServer x;
    if (!x.up()) GTEST_SKIP() << x.why();
    TempDir dir;
    installProgramData(dir);
    const std::string bin = dir.file("bin"), launched = dir.file("dbus-launch-ran");
    std::filesystem::create_directories(bin);
    vorl::testkit::writeFile(bin + "/dbus-launch", "#!/bin/sh\ntouch '" + launched + "'\nexit 1\n");
    std::filesystem::permissions(bin + "/dbus-launch", std::filesystem::perms::owner_all);
    const std::string compose = dir.file("Compose");
    ASSERT_EQ(mkfifo(compose.c_str(), 0600), 0);
    vorl::testkit::writeFile(dir.file("lsan.supp"), "leak:libdbus-1.so\n");
    vorl::testkit::RunningProgram program(
        dir, "0 clock fake\n30 close\n",
        "-u SDL_VIDEODRIVER -u SDL_RENDER_DRIVER -u WAYLAND_DISPLAY -u DBUS_SESSION_BUS_ADDRESS DISPLAY=" +
            x.display() + " SDL_AUDIODRIVER=dummy XCOMPOSEFILE='" + compose + "' PATH='" + bin +
            "':\"$PATH\" LSAN_OPTIONS=suppressions='" + dir.file("lsan.supp") + "'");
    int status = 0;
    const ProgramRun run = program.awaitEnd(60000, status);
    ASSERT_NE(status, -1) << "the start-up waits on the Compose table";
    EXPECT_EQ(run.status, 0) << vorl::testkit::readFile(dir.file("out.txt"));
    EXPECT_FALSE(std::filesystem::exists(launched)) << "dbus-launch was run";
}

}  // namespace
