#pragma once
// Shared helpers of the test programs: temporary folders, files, thrown
// messages, and a headless platform on a fake clock.
#include <csignal>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Exception.h"
#include "tools/headless/ScratchFolder.h"

namespace vorl::testkit {

// A fresh folder under the system's temporary folder, removed with the object.
class TempDir : public headless::ScratchFolder {
public:
    TempDir() : ScratchFolder("vorl-test") {}
};

std::string readFile(const std::string& path);
void writeFile(const std::string& path, const std::string& contents);
bool fileExists(const std::string& path);

// The message of the vorl::Exception that f() throws; "<no exception>" when
// it returns.
template <class F>
std::string messageOf(F&& f)
{
    try {
        f();
    } catch (const Exception& e) {
        return e.getMessage();
    }
    return "<no exception>";
}

// While it lives, no file of this process may grow past maxBytes, as on a
// full disk: a write beyond fails (SIGXFSZ is ignored meanwhile).
class FileSizeLimit {
public:
    explicit FileSizeLimit(unsigned long maxBytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    // False when the limit could not be set.
    bool active() const { return active_; }

private:
    unsigned long before_ = 0;
    void (*handler_)(int) = SIG_DFL;
    bool limited_ = false;
    bool active_ = false;
};

// While it lives, this thread meets file permissions as any user does: a
// test run as root gives up the capabilities that let it read and write
// every file (and take any file as its own), and gets them back at the end.
// Nothing changes for another user. The game's files are opened on the
// thread that runs it, so the thread that makes this object.
class AsPlainUser {
public:
    AsPlainUser();
    ~AsPlainUser();
    AsPlainUser(const AsPlainUser&) = delete;
    AsPlainUser& operator=(const AsPlainUser&) = delete;
    // False when root's capabilities could not be given up.
    bool active() const { return active_; }

private:
    std::uint32_t effective_[2] = {0, 0};
    bool dropped_ = false;
    bool active_ = false;
};

// Starts the platform headless (dummy video and audio, software renderer)
// with its program folder at programDir and a fake clock at clockStart.
void startHeadless(const std::string& programDir, std::uint32_t clockStart = 0);

// The level-3 and other messages of an execution log, in order, with their
// level and as their text reads: "3:New Logger Registered".
std::vector<std::string> logEntries(const std::string& logHtml);

// The numbers of a census line of the event record ("... census frame
// rss=KIB heap=KIB triggers=N ..."), by name.
std::map<std::string, long> censusNumbers(const std::string& line);

}  // namespace vorl::testkit
