// The event record: one line per event that a test outside the process needs
// to see, appended to the file named by VORL_RECORD and flushed at once, so a
// crash keeps every line written before it.
#include "Headless.h"
#include "Internal.h"
#include "Platform.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <malloc.h>
#include <sys/stat.h>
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
Record& record()
{
    static Record& r = *new Record;
    return r;
}

// One event is one line, whatever its arguments hold: a newline in a message
// or an address would start a line of an event that never happened. The
// backslash is doubled, so that every line reads back to what was recorded.
std::string escaped(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        default: out += c;
        }
    }
    return out;
}

// Opens the record for appending; empty when it is open, else why not. Only
// a regular file will do: opening a pipe waits for a reader, and a reader that
// goes away would end the program with SIGPIPE at the next line.
std::string openRecord(const std::string& path)
{
    const plat::DataFileCheck check = plat::checkDataFile(path);
    if (check.kind == plat::DataFileCheck::NOT_REGULAR) return check.problem;
    // Without waiting, even for a pipe made after the check; fstat then turns
    // it away.
    const int fd = ::open(plat::nativePath(path).c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) return std::strerror(errno);
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        return "it is not a regular file";
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    record().file = fdopen(fd, "a");
    if (record().file == nullptr) {
        std::string why = std::strerror(errno);
        close(fd);
        return why;
    }
    return "";
}

}  // namespace

namespace plat {

bool isRecordingEvents() { return record().file != nullptr; }

void recordEvent(const std::string& kind, const std::string& arguments)
{
    std::FILE* file = record().file;
    if (!file) return;
    std::fprintf(file, "%d %s %s\n", detail::currentFrame(), escaped(kind).c_str(), escaped(arguments).c_str());
    std::fflush(file);
}

void setCensusSource(CensusSource source) { record().census = source; }

long residentKiB()
{
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    if (!statm) return 0;
    long size = 0;
    long resident = 0;
    const bool read = std::fscanf(statm, "%ld %ld", &size, &resident) == 2;
    std::fclose(statm);
    const long page = sysconf(_SC_PAGESIZE);
    return read && page > 0 ? resident * (page / 1024) : 0;
}

long heapKiB()
{
    if (__sanitizer_get_current_allocated_bytes)
        return static_cast<long>(__sanitizer_get_current_allocated_bytes() / 1024);
    // Large blocks are mapped on their own, outside the arena.
    const struct mallinfo2 info = mallinfo2();
    return static_cast<long>((info.uordblks + info.hblkhd) / 1024);
}

void recordCensus(const std::string& when)
{
    if (!isRecordingEvents()) return;
    // Pictures are decoded and made textures when first drawn: what has been
    // drawn so far shows in the memory.
    const plat::test::PictureMemory pictures = plat::test::pictureMemory();
    std::string line = when + " rss=" + std::to_string(residentKiB()) + " heap=" + std::to_string(heapKiB()) +
                       " pictures=" + std::to_string(pictures.sources) +
                       " textures=" + std::to_string(pictures.textures) +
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

void openRecordFromEnvironment()
{
    const char* path = std::getenv("VORL_RECORD");
    if (!path || !*path) return;
    closeRecord();
    const std::string problem = openRecord(path);
    if (!problem.empty()) {
        std::fprintf(stderr, "%s: cannot be written as the event record: %s\n", path, problem.c_str());
        std::exit(2);
    }
}

void closeRecord()
{
    Record& r = record();
    if (r.file) std::fclose(r.file);
    r.file = nullptr;
    r.censusTaken = false;
}

}  // namespace plat::detail

namespace plat::test {

bool setEventRecord(const std::string& path)
{
    detail::closeRecord();
    return path.empty() || openRecord(path).empty();
}

}  // namespace plat::test
