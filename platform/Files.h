#pragma once
// The files the game keeps for the player (the configuration copies, the maze
// save, the log) and the opening of files that must be regular files.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace plat {

// A file opened for reading, or why it was not.
struct OpenedFile {
    std::FILE* file = nullptr;  // the caller closes it
    std::uint64_t size = 0;
    // Time of the last change, in nanoseconds since the epoch.
    std::int64_t modified = 0;
    // Nothing is there (no reason to tell anyone).
    bool missing = false;
    // Empty when opened; else what is wrong, e.g. "it is not a regular file".
    std::string problem;
};

// Opens path ("rb") only when it is a regular file, links followed: a pipe
// would block the opener and a device would never end. What is opened is the
// file that was looked at: a name given to a pipe in between is refused too.
OpenedFile openRegularFile(const std::string& path);

// A file held for one process alone: the stream to write, and the lock,
// held by a descriptor of its own that is closed on exec, so that a program
// started from this one (a browser handed the standard error stream) does
// not hold the file once this one has ended.
struct LockedFile {
    std::FILE* file = nullptr;
    int lock = -1;
};

// Creates path, or empties it, for writing ("w+"), and holds it locked until
// closeLocked, so that a second process asking for the same file is turned
// away instead of writing into it. Only a regular file is taken (or a name
// that is free). On failure the file is null, and problem says why; busy is
// set when another process holds the file.
LockedFile openLockedForWriting(const std::string& path, std::string& problem, bool& busy);
// Closes the stream, then lets the file go.
void closeLocked(LockedFile& locked);

// What a save did.
struct FileWrite {
    enum Result { REPLACED, WRITTEN_IN_PLACE, FAILED };
    // What stood in the way of a failed save.
    enum Cause {
        NONE,
        NOT_A_FILE,       // a folder has the file's name
        FILE_PERMISSION,  // neither the folder nor the file may be written
        FOLDER,           // the folder cannot take a new file, and there is no file to write over
        WRITING,          // the bytes could not be written out (a full disk, say)
    };
    Result result = FAILED;
    Cause cause = NONE;
    // Why, in words that follow "could not be saved to PATH: ", e.g. "its
    // folder /home/me/games/ cannot be written (Permission denied)".
    std::string problem;
    // After a failure: whether the old file is as it was (a write in place
    // that broke off and could not be undone leaves it changed).
    bool oldKept = true;
    explicit operator bool() const { return result != FAILED; }
};

// Saves size bytes of data as the file at path.
// Where the folder lets it, the file is replaced as one step: the bytes go to
// a temporary file beside it (named path + kTemporaryMark + six characters),
// are flushed to the disk, take the old file's permissions and are renamed
// over it; on failure the old file is untouched and the temporary removed.
// Where the folder does not let a new file in but the file itself may be
// written, it is written over in place, flushed and synced; should that
// break off, the old bytes are put back where they can be.
FileWrite replaceFile(const std::string& path, const void* data, std::size_t size);

constexpr const char* kTemporaryMark = ".wendrath-save-";

// Removes the temporaries of saves to path that ended before their rename (a
// killed process): those whose writer is gone. A save under way holds its
// temporary locked and keeps it. Returns the native paths removed.
std::vector<std::string> removeStaleTemporaries(const std::string& path);

// Removes the file at path; false when it cannot be.
bool removeFile(const std::string& path);

}  // namespace plat
