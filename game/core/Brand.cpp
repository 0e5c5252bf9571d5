/*
 * Passes the game's name and support address to the lower layers; the address is copied out of the
 * environment into an owned string.
 */
#include "game/core/Brand.h"

#include <cstdlib>
#include <string>

#include "KAppTools.h"
#include "engine/Engine.h"

namespace {

std::string supportSite()
{
    const char* site = std::getenv("WENDRATH_SUPPORT_SITE");
    return site != nullptr && *site != '\0' ? site : "https://wendrath.example/support";
}

}  // namespace

void handBrandTo(vorl::Engine& engine)
{
    KAppTools::setAppDataFolderName("Wendrath");
    engine.setSupportSite(supportSite());
}
