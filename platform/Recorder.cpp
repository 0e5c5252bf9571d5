// The event record: one line per event that a test outside the process needs
// to see, appended to the file named by VORL_RECORD and flushed at once, so a
// crash keeps every line written before it.
#include "Headless.h"
#include "Internal.h"
#include "Platform.h"

#include <cstdio>
#include <cstdlib>

namespace {

struct Record {
    std::FILE* file = nullptr;
};

// Never destroyed: sounds and screens may still report at exit.
Record& record() {
    static Record& r = *new Record;
    return r;
}

}  // namespace

namespace plat {

bool isRecordingEvents() { return record().file != nullptr; }

void recordEvent(const std::string& kind, const std::string& arguments) {
    std::FILE* file = record().file;
    if (!file) return;
    std::fprintf(file, "%d %s %s\n", detail::currentFrame(), kind.c_str(), arguments.c_str());
    std::fflush(file);
}

}  // namespace plat

namespace plat::detail {

void openRecordFromEnvironment() {
    const char* path = std::getenv("VORL_RECORD");
    if (!path || !*path) return;
    plat::test::setEventRecord(path);
}

void closeRecord() {
    Record& r = record();
    if (r.file) std::fclose(r.file);
    r.file = nullptr;
}

}  // namespace plat::detail

namespace plat::test {

bool setEventRecord(const std::string& path) {
    detail::closeRecord();
    if (path.empty()) return true;
    record().file = plat::fopen(path, "a");
    return record().file != nullptr;
}

}  // namespace plat::test
