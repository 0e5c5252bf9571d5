/*
 * Enforces the life cycle's flag by throwing; a refused second init leaves the object initialised
 * as it was.
 */
#include "engine/core/Object.h"

#include "engine/core/Exception.h"

namespace vorl {

void Object::init()
{
    if (initialised_) throw Exception("Object being initialised twice.");
    initialised_ = true;
}

void Object::checkInit() const
{
    if (!initialised_) throw Exception("Trying to use a Object without being initialised.");
}

}  // namespace vorl
