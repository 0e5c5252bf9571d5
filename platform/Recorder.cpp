// The event record: one line per event that a test outside the process needs
// to see, appended to the file named by VORL_RECORD and flushed at once, so a
// crash keeps every line written before it.
#include "Headless.h"
#include "Internal.h"
#include "Platform.h"

#include <cstdio>
#include <cstdlib>

#include <malloc.h>
#include <unistd.h>

// Under AddressSanitizer the heap is the sanitizer's own.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes() __attribute__((weak));

namespace {

struct Record {
    std::FILE* file = nullptr;
    plat::CensusSource census = nullptr;
    bool censusTaken = false;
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

void setCensusSource(CensusSource source) { record().census = source; }

long residentKiB() {
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    if (!statm) return 0;
    long size = 0;
    long resident = 0;
    const bool read = std::fscanf(statm, "%ld %ld", &size, &resident) == 2;
    std::fclose(statm);
    const long page = sysconf(_SC_PAGESIZE);
    return read && page > 0 ? resident * (page / 1024) : 0;
}

long heapKiB() {
    if (__sanitizer_get_current_allocated_bytes) return static_cast<long>(__sanitizer_get_current_allocated_bytes() / 1024);
    // Large blocks are mapped on their own, outside the arena.
    const struct mallinfo2 info = mallinfo2();
    return static_cast<long>((info.uordblks + info.hblkhd) / 1024);
}

void recordCensus(const std::string& when) {
    if (!isRecordingEvents()) return;
    // Pictures are decoded and made textures when first drawn: what has been
    // drawn so far shows in the memory.
    const plat::test::PictureMemory pictures = plat::test::pictureMemory();
    std::string line = when + " rss=" + std::to_string(residentKiB()) + " heap=" + std::to_string(heapKiB()) +
                       " pictures=" + std::to_string(pictures.sources) + " textures=" + std::to_string(pictures.textures) +
                       " picturekib=" + std::to_string((pictures.textureBytes + pictures.pixelBytes) / 1024);
    if (record().census) {
        const std::string counts = record().census();
        if (!counts.empty()) line += " " + counts;
    }
    recordEvent("census", line);
    record().censusTaken = true;
}

bool isTakingCensus() { return isRecordingEvents() && record().censusTaken; }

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
    r.censusTaken = false;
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
