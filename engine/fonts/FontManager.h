#pragma once
#include <string>
#include <vector>

#include "engine/core/MapFactory.h"
#include "engine/fonts/Font.h"
#include "engine/resources/ResourceManager.h"

namespace vorl {

// The fonts of the run by name. The resource walk queues every ".font.xml"
// file it finds; at the end of the walk loadFonts reads them. A font file
// goes with the picture beside it (the same name ending in ".font.tga"),
// and the walk must also have found a picture named after the font's
// "name" followed by ".font.tga".
class FontManager : public MapFactory<Font>, public FontFileHandler {
public:
    FontManager() = default;
    ~FontManager() override;

    // Logs "Deleting FontManager", empties the queue and deletes the fonts.
    void release() override;

    void addFontFile(const std::string& path) override;
    // Loads the queued files in order, then empties the queue. Throws on a
    // file that cannot be read, a root without "name" and a missing picture
    // resource, naming the file (the queue is then left as it was). A font
    // of a name loaded before replaces it, with a warning.
    void loadFonts() override;

    // Null when there is none; requires init.
    Font* getFont(const std::string& name) const;

    const std::vector<std::string>& queuedFiles() const { return queue_; }
    // The fonts by name, in name order.
    const Map& fonts() const { return elements(); }

private:
    std::vector<std::string> queue_;
    // Fonts displaced by a later font of the same name: labels may still
    // draw with them, so they live until release.
    std::vector<Font*> replaced_;
};

}  // namespace vorl
