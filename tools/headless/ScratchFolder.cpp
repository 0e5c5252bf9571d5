#include "tools/headless/ScratchFolder.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

namespace vorl::headless {

namespace fs = std::filesystem;

ScratchFolder::ScratchFolder(const std::string& prefix)
{
    const std::string pattern = (fs::temp_directory_path() / (prefix + "-XXXXXX")).string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (mkdtemp(name.data()) == nullptr) {
        std::fprintf(stderr, "cannot make a scratch folder from %s: %s\n", pattern.c_str(), std::strerror(errno));
        std::abort();
    }
    path_ = name.data();
}

ScratchFolder::~ScratchFolder()
{
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

std::string ScratchFolder::file(const std::string& relative) const { return path_ + "/" + relative; }

}  // namespace vorl::headless
