#pragma once
#include "engine/core/Exception.h"

namespace vorl {

// One process-wide instance of T, made with a default constructor.
// instance() throws while there is none (before create and after destroy);
// code that must not throw, such as a destructor unregistering from a
// manager, tests isCreated() first.
template <class T>
class Singleton {
public:
    // U may be a class derived from T (an abstract T, such as a hook that a
    // program fills in, is made through its derived class).
    template <class U = T>
    static void create()
    {
        if (instance_ == nullptr) {
            instance_ = new U();
            created_ = true;
        }
    }

    static T* instance()
    {
        if (instance_ == nullptr) throw Exception("Singleton can't be used after being deleted.");
        return instance_;
    }

    // Deletes the instance through its virtual destructor. While that
    // destructor runs, instance() still answers.
    static void destroy()
    {
        delete instance_;
        instance_ = nullptr;
        created_ = false;
    }

    static bool isCreated() { return created_; }

private:
    static inline T* instance_ = nullptr;
    static inline bool created_ = false;
};

}  // namespace vorl
