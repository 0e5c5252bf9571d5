// Opening files that must be regular files, and saving the player's files.
#include "Files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "Platform.h"

namespace plat {

namespace {

std::string reason(int error) { return std::strerror(error); }

// The folder of a native path, with its trailing separator.
std::string folderOf(const std::string& native)
{
    const std::size_t slash = native.rfind('/');
    return slash == std::string::npos ? std::string("./") : native.substr(0, slash + 1);
}

std::string nameOf(const std::string& native)
{
    const std::size_t slash = native.rfind('/');
    return slash == std::string::npos ? native : native.substr(slash + 1);
}

std::int64_t nanoseconds(const struct timespec& t)
{
    return static_cast<std::int64_t>(t.tv_sec) * 1000000000 + static_cast<std::int64_t>(t.tv_nsec);
}

bool writeAll(int fd, const void* data, std::size_t size)
{
    const char* at = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::write(fd, at, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        at += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

FileWrite failed(FileWrite::Cause cause, std::string problem)
{
    FileWrite out;
    out.cause = cause;
    out.problem = std::move(problem);
    return out;
}

// What an in-place write keeps aside to put back should the new bytes not
// fit: the game's own files are a few kilobytes.
constexpr off_t kMaxKeptBytes = off_t{16} << 20;

bool readAll(int fd, std::string& bytes)
{
    std::size_t got = 0;
    while (got < bytes.size()) {
        const ssize_t n = pread(fd, &bytes[got], bytes.size() - got, static_cast<off_t>(got));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        got += static_cast<std::size_t>(n);
    }
    return true;
}

// Writes size bytes over the file from its start and moves its end there.
bool writeOver(int fd, const void* data, std::size_t size)
{
    return lseek(fd, 0, SEEK_SET) == 0 && writeAll(fd, data, size) && ftruncate(fd, static_cast<off_t>(size)) == 0 &&
           fsync(fd) == 0;
}

// The folder takes no new file (folderError), so the old file is written over.
FileWrite writeInPlace(const std::string& native, const void* data, std::size_t size, int folderError)
{
    const std::string folder = folderOf(native);
    // Never waits on a pipe that took the name meanwhile.
    int fd = ::open(native.c_str(), O_RDWR | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    bool readable = fd >= 0;
    if (fd < 0 && errno == EACCES) fd = ::open(native.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        const int fileError = errno;
        const bool permission = fileError == EACCES || fileError == EPERM;
        return failed(permission ? FileWrite::FILE_PERMISSION : FileWrite::FOLDER,
                      "neither its folder " + folder + " (" + reason(folderError) + ") nor the file itself (" +
                          reason(fileError) + ") can be written");
    }
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return failed(FileWrite::NOT_A_FILE, "it is not a regular file, and its folder " + folder +
                                                 " cannot be written (" + reason(folderError) + ")");
    }
    std::string old;
    if (readable && st.st_size <= kMaxKeptBytes) {
        old.resize(static_cast<std::size_t>(st.st_size));
        readable = readAll(fd, old);
    } else {
        readable = false;
    }
    int error = 0;
    if (!writeOver(fd, data, size)) error = errno;
    const bool restored = error != 0 && readable && writeOver(fd, old.data(), old.size());
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error != 0) {
        FileWrite out = failed(FileWrite::WRITING, "it could not be written whole (" + reason(error) + ")");
        out.oldKept = restored;
        return out;
    }
    FileWrite out;
    out.result = FileWrite::WRITTEN_IN_PLACE;
    return out;
}

}  // namespace

OpenedFile openRegularFile(const std::string& path)
{
    OpenedFile out;
    // A plain look first: a device is not even opened.
    const DataFileCheck check = checkDataFile(path);
    if (check.kind == DataFileCheck::MISSING || check.kind == DataFileCheck::NOT_REGULAR) {
        out.missing = check.kind == DataFileCheck::MISSING;
        out.problem = check.problem;
        return out;
    }
    const std::string native = nativePath(path);
    const int fd = ::open(native.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        out.missing = errno == ENOENT;
        out.problem = "it cannot be opened (" + reason(errno) + ")";
        return out;
    }
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        out.problem = "it is not a regular file";
        return out;
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    out.file = fdopen(fd, "rb");
    if (out.file == nullptr) {
        out.problem = "it cannot be opened (" + reason(errno) + ")";
        ::close(fd);
        return out;
    }
    out.size = static_cast<std::uint64_t>(st.st_size);
    out.modified = nanoseconds(st.st_mtim);
    return out;
}

LockedFile openLockedForWriting(const std::string& path, std::string& problem, bool& busy)
{
    busy = false;
    LockedFile out;
    const std::string native = nativePath(path);
    // Not emptied yet: the file may be another process's.
    const int lock = ::open(native.c_str(), O_RDWR | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    if (lock < 0) {
        problem = "cannot be opened for writing (" + reason(errno) + ")";
        return out;
    }
    struct stat st;
    if (fstat(lock, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(lock);
        problem = "cannot be opened for writing (it is not a regular file)";
        return out;
    }
    if (flock(lock, LOCK_EX | LOCK_NB) != 0) {
        busy = errno == EWOULDBLOCK;
        problem = busy ? "is in use by another process" : "cannot be locked (" + reason(errno) + ")";
        ::close(lock);
        return out;
    }
    // The stream on a second opening: what is handed on with it to another
    // program does not carry the lock.
    const int fd = ::open(native.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    std::FILE* file = fd >= 0 && ftruncate(fd, 0) == 0 ? fdopen(fd, "w+") : nullptr;
    if (file == nullptr) {
        problem = "cannot be opened for writing (" + reason(errno) + ")";
        if (fd >= 0) ::close(fd);
        ::close(lock);
        return out;
    }
    out.file = file;
    out.lock = lock;
    return out;
}

void closeLocked(LockedFile& locked)
{
    if (locked.file != nullptr) std::fclose(locked.file);
    if (locked.lock >= 0) ::close(locked.lock);
    locked = LockedFile{};
}

FileWrite replaceFile(const std::string& path, const void* data, std::size_t size)
{
    const std::string target = nativePath(path);
    struct stat old;
    const bool there = stat(target.c_str(), &old) == 0;
    if (there && S_ISDIR(old.st_mode)) return failed(FileWrite::NOT_A_FILE, "it is a folder, not a file");
    const bool regular = there && S_ISREG(old.st_mode);

    std::string temporary = target + kTemporaryMark + "XXXXXX";
    const int fd = mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) {
        const int folderError = errno;
        if (regular) return writeInPlace(target, data, size, folderError);
        if (folderError == ENOENT || folderError == ENOTDIR)
            return failed(FileWrite::FOLDER, "its folder " + folderOf(target) + " is missing");
        return failed(FileWrite::FOLDER,
                      "its folder " + folderOf(target) + " cannot be written (" + reason(folderError) + ")");
    }
    // Held until the temporary is gone or renamed: a start-up that meets it
    // meanwhile leaves it to this save.
    flock(fd, LOCK_EX | LOCK_NB);
    // A private copy stays private; a new file gets the permissions of any
    // file the user makes (mkstemp's own are for the owner alone).
    mode_t mode = 0;
    if (regular) {
        mode = old.st_mode & 0777;
    } else {
        const mode_t mask = umask(0);
        umask(mask);
        mode = 0666 & ~mask;
    }
    fchmod(fd, mode);
    int error = 0;
    if (!writeAll(fd, data, size) || fsync(fd) != 0 || std::rename(temporary.c_str(), target.c_str()) != 0)
        error = errno;
    if (error != 0) unlink(temporary.c_str());
    ::close(fd);
    if (error != 0) return failed(FileWrite::WRITING, "it could not be written whole (" + reason(error) + ")");
    FileWrite out;
    out.result = FileWrite::REPLACED;
    return out;
}

std::vector<std::string> removeStaleTemporaries(const std::string& path)
{
    std::vector<std::string> removed;
    const std::string native = nativePath(path);
    const std::string folder = folderOf(native);
    const std::string prefix = nameOf(native) + kTemporaryMark;
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr) return removed;
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        // mkstemp's six characters, nothing more.
        if (name.size() != prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0) continue;
        const std::string file = folder + name;
        const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat st;
        // A lock that can be had has no writer any more.
        if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && flock(fd, LOCK_EX | LOCK_NB) == 0 &&
            unlink(file.c_str()) == 0)
            removed.push_back(file);
        ::close(fd);
    }
    closedir(dir);
    return removed;
}

bool removeFile(const std::string& path) { return unlink(nativePath(path).c_str()) == 0; }

}  // namespace plat
