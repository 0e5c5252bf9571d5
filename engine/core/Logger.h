#pragma once
#include <cstdio>
#include <string>

#include "Files.h"
#include "engine/core/Object.h"

namespace vorl {

// The HTML execution log "VORL.log.html" in the program folder, shared by
// every logger: the first init opens (truncates) it and writes its head and
// the system block, the release that brings the count to 0 writes the footer
// and closes it. Every entry is flushed at once.
class Logger : public Object {
public:
    Logger() = default;
    ~Logger() override;

    // The first logger opens the log; when it cannot, init throws naming the
    // log's path and the reason, and the logger stays unregistered.
    void init() override;
    void release() override;

    // Levels: 0 error, 1 warning, 2 bookmark, 3 message; other levels write an
    // empty entry. Throws when no log is open.
    static void log(const char* message, int level);
    static void log(const std::string& message, int level) { log(message.c_str(), level); }

    static bool isOpen() { return file_ != nullptr; }
    static int loggerCount() { return count_; }

    // When set before the log opens, the process's standard error is sent into
    // the log file too (the game does this; tests keep their own stderr).
    static void setCaptureStderr(bool capture) { captureStderr_ = capture; }

private:
    // Opens the log and writes its head; on failure the file stays null and
    // the answer says which path failed and why.
    static std::string open();
    static void close();

    static inline std::FILE* file_ = nullptr;
    // The open log and its lock; file_ is its stream.
    static inline plat::LockedFile log_;
    static inline int count_ = 0;
    static inline bool captureStderr_ = false;
    // The process's own stderr while it is sent into the log; -1 otherwise.
    static inline int savedStderr_ = -1;
    // The last open failed because another process holds the log.
    static inline bool busy_ = false;
};

}  // namespace vorl
