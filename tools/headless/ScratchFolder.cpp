/*
 * Ties a uniquely named folder on disk to an object's lifetime.
 */
#include "tools/headless/ScratchFolder.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace vorl::headless {

namespace fs = std::filesystem;

ScratchFolder::ScratchFolder(const std::string& prefix)
{
    std::error_code noTemporaryFolder;
    const fs::path temporary = fs::temp_directory_path(noTemporaryFolder);
    const std::string pattern = (temporary / (prefix + "-XXXXXX")).string();
    // mkdtemp replaces the X's in place, so it needs a writable copy that ends in a null
    // character.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    // A failed lookup is tested first, so mkdtemp never runs on a pattern without a base folder.
    if (noTemporaryFolder || mkdtemp(name.data()) == nullptr) {
        const std::string why = noTemporaryFolder ? noTemporaryFolder.message() : std::strerror(errno);
        std::fprintf(stderr, "cannot make a scratch folder from %s: %s\n", pattern.c_str(), why.c_str());
        std::abort();
    }
    path_ = name.data();
}

ScratchFolder::~ScratchFolder()
{
    // With an error code, remove_all does not throw file system errors out of the destructor;
    // leftovers are ignored.
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

std::string ScratchFolder::file(const std::string& relative) const { return path_ + "/" + relative; }

}  // namespace vorl::headless
