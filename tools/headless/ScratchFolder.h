#pragma once
// A folder of a headless run's own, such as its program folder.
#include <string>

namespace vorl::headless {

// A new, empty folder under the system's temporary folder ($TMPDIR, else
// /tmp), named after the prefix ("vorl-bench-" and six characters that make
// it unique), removed with everything in it when the object goes.
class ScratchFolder {
public:
    // A folder that cannot be made ends the process, with a message on
    // stderr: a headless run has nowhere else to keep its files.
    explicit ScratchFolder(const std::string& prefix);
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    // The folder, without a trailing '/'.
    const std::string& path() const { return path_; }
    // path() + "/" + relative
    std::string file(const std::string& relative) const;

private:
    std::string path_;
};

}  // namespace vorl::headless
