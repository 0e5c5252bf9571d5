#pragma once
// Counts the calls that look at or open a file (stat, lstat, open, openat,
// fopen, fopen64), by path, for paths under one folder. The
// program's own calls and its libraries' (SDL, SDL_image, libvorbisfile)
// reach these definitions first, which count and pass the call on. Counting
// is off outside a FileCalls's life; one at a time.
#include <map>
#include <string>

namespace vorl::testkit {

class FileCalls {
public:
    struct Count {
        int looks = 0;  // stat and lstat
        int opens = 0;  // open, openat and fopen
    };
    explicit FileCalls(std::string folder);
    ~FileCalls();
    FileCalls(const FileCalls&) = delete;
    FileCalls& operator=(const FileCalls&) = delete;

    // What was counted so far, by path; any thread's calls.
    std::map<std::string, Count> counts() const;
};

}  // namespace vorl::testkit
