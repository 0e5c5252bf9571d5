#pragma once
// An X server of a test's own (Xvfb), on a display number no other server
// holds, ready for clients once constructed; ended with the object. Where
// there is no Xvfb it is not up and says why, for GTEST_SKIP.
#include <memory>
#include <string>

#include "support/ChildProcess.h"

namespace vorl::testkit {

class XServer {
public:
    explicit XServer(int width = 1024, int height = 768);
    ~XServer() { end(); }
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;
    bool up() const { return !display_.empty(); }
    const std::string& why() const { return why_; }
    // ":N"
    const std::string& display() const { return display_; }
    // Ends the server (SIGTERM, as a logout does) and waits until it is gone.
    void end();

private:
    std::unique_ptr<ChildProcess> server_;
    std::string display_;
    std::string why_;
};

}  // namespace vorl::testkit
