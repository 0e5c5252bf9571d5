/*
 * Copies the application path from the Engine singleton once, when init runs.
 */
#include "engine/input/ScriptManager.h"

#include "engine/Engine.h"
#include "engine/core/Singleton.h"

namespace vorl {

void ScriptManager::init()
{
    Object::init();
    appPath_ = Singleton<Engine>::instance()->getAppPath();
}

}  // namespace vorl
