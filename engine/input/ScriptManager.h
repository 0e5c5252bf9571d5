#pragma once
#include <string>

#include "engine/core/Object.h"

namespace vorl {

// The hook through which input bindings that carry a script hand it to a
// scripting component. The engine makes none: a program that has one creates
// it as the singleton (Singleton<ScriptManager>::create<Its own class>()),
// and while none exists bindings with scripts do nothing.
class ScriptManager : public Object {
public:
    ScriptManager() = default;
    ~ScriptManager() override = default;

    // Takes the application folder of the Engine, which must exist.
    void init() override;
    void release() override { Object::release(); }

    // Runs a script file given by its path (the scripting component's own
    // start-up scripts; the engine does not call it).
    virtual void runFile(const std::string& path) = 0;
    // Runs the script text of a satisfied input binding.
    virtual void runScript(std::string script) = 0;

    const std::string& getAppPath() const { return appPath_; }

private:
    std::string appPath_;
};

}  // namespace vorl
