#pragma once

namespace vorl {

// Base of the engine's managers, resources, overlays, widgets and listeners:
// a two-phase life cycle (construct, init, use, release, destroy).
// init throws when the object is already initialised; release may be called
// any number of times. Overrides of release test the flag first and return
// when it is clear.
class Object {
public:
    Object() = default;
    virtual ~Object() { initialised_ = false; }
    Object(const Object&) = default;
    Object& operator=(const Object&) = default;

    virtual void init();
    virtual void release() { initialised_ = false; }

    // Throws "Trying to use a Object without being initialised." when the
    // object is not initialised.
    void checkInit() const;
    bool isInitialised() const { return initialised_; }

private:
    bool initialised_ = false;
};

}  // namespace vorl
