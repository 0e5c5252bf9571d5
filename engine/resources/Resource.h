#pragma once
#include <string>

#include "engine/core/Object.h"

namespace vorl {

// Something loaded once from the data tree and owned by the ResourceManager
// for the whole run. Its name is the bare file name; path is the file's path
// as the resource walk built it (folder, sub-folders, file name).
class Resource : public Object {
public:
    explicit Resource(std::string path) : path_(std::move(path)) {}
    ~Resource() override = default;

    // The platform object behind the resource (a KGraphic or a KSound), or
    // null before loading.
    virtual void* getData() = 0;

    const std::string& getPath() const { return path_; }

protected:
    std::string path_;
};

}  // namespace vorl
