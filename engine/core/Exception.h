#pragma once
#include <string>

namespace vorl {

// The engine's one exception type: a message, thrown by value.
class Exception {
public:
    explicit Exception(std::string message) : message_(std::move(message)) {}
    const std::string& getMessage() const { return message_; }
    const char* what() const { return message_.c_str(); }

private:
    std::string message_;
};

}  // namespace vorl
