/*
 * Turns queued font file paths into fonts held by name. Paths gather through addFontFile,
 * loadFonts parses each one and puts the font in the map before initialising it, and getFont looks
 * it up afterwards. Displaced fonts move to a second list, which release frees separately.
 */
#include "engine/fonts/FontManager.h"

#include <tinyxml.h>

#include "engine/core/Exception.h"
#include "engine/core/Logger.h"
#include "engine/core/Singleton.h"
#include "engine/core/XmlFile.h"

namespace vorl {

FontManager::~FontManager()
{
    try {
        FontManager::release();
    } catch (const Exception&) {
    }
}

void FontManager::release()
{
    if (!isInitialised()) return;
    Logger::log("Deleting FontManager", 3);
    queue_.clear();
    // These fonts have left the map, so the base class's release cannot reach them.
    for (Font* font : replaced_) delete font;
    replaced_.clear();
    MapFactory<Font>::release();
}

void FontManager::addFontFile(const std::string& path) { queue_.push_back(path); }

void FontManager::loadFonts()
{
    for (const std::string& path : queue_) {
        TiXmlDocument document;
        std::string problem;
        if (!xml::loadFile(document, path, &problem))
            throw Exception("Font file " + path + " could not be read: " + problem);
        const TiXmlElement* root = document.RootElement();
        const char* name = root->Attribute("name");
        if (name == nullptr) throw Exception("Font file " + path + " has no \"name\" attribute on its root element.");
        const std::string fontName = name;
        if (Singleton<ResourceManager>::instance()->get(fontName + ".font.tga") == nullptr) {
            throw Exception("Font " + fontName + " defined in file " + path + " needs its associated PNG bitmap.");
        }
        // Swaps the last three characters: "a.font.xml" becomes "a.font.tga".
        const std::string texture = path.substr(0, path.size() - 3) + "tga";
        auto* font = new Font(texture, root, path);
        if (Font* old = put(fontName, font)) {
            Logger::log(
                "There are two fonts with the name " + fontName + ", the one in file " + path + " replaces the other.",
                1);
            replaced_.push_back(old);
        }
        // Must run inside the loop body: the font holds a pointer into document, which is
        // destroyed at the end of each pass.
        font->init();
    }
    // Reached only when every file loaded. After a throw, the next call starts again from the
    // first path.
    queue_.clear();
}

Font* FontManager::getFont(const std::string& name) const
{
    checkInit();
    return find(name);
}

}  // namespace vorl
