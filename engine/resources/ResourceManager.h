#pragma once
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "KPrefetch.h"
#include "engine/core/Logger.h"

namespace vorl {

class Graphic;
class Resource;

// Takes the font files the resource walk finds (the FontManager). The walk
// queues each file's full path as it meets it and, at the end of every walk,
// asks for the queued fonts to be loaded.
class FontFileHandler {
public:
    virtual ~FontFileHandler() = default;
    virtual void addFontFile(const std::string& path) = 0;
    virtual void loadFonts() = 0;
};

// Takes the animation files (".anim.xml") the walk finds (the
// AnimationManager), each as soon as the walk meets it: a frame looks its
// picture up only when it is drawn, so an animation need not wait for the
// end of the walk as fonts and screens do.
class AnimationFileHandler {
public:
    virtual ~AnimationFileHandler() = default;
    // The file's full path.
    virtual void load(const std::string& path) = 0;
};

// Takes the screen (".gui.xml") and style (".sty.xml") files the walk finds
// (the GuiManager); loadAll runs at the end of every walk, after loadFonts.
class GuiFileHandler {
public:
    virtual ~GuiFileHandler() = default;
    virtual void addGuiFile(const std::string& path) = 0;
    virtual void addStyleFile(const std::string& path) = 0;
    virtual void loadAll() = 0;
};

// Owns every picture and sound of the run and hands them out by bare file
// name (case-sensitive, extension included). The resource walk (load) finds
// them in the data folders; the same walk hands animation, font, screen and
// style files to their handlers.
//
// A file whose name was taken already wins: the lookup returns the later
// resource and a warning is logged. The earlier object stays alive, unused,
// until release, because pictures and sounds are held by pointer elsewhere.
class ResourceManager : public Logger {
public:
    ResourceManager() = default;
    ~ResourceManager() override;

    // Logs "Deleting ResourceManager", releases and deletes every resource
    // (in name order), then unregisters the logger. A second call does nothing.
    void release() override;

    // Walks folder (a path ending with a separator) breadth-first: its own
    // entries in listing order, then its sub-folders in the order met, then
    // theirs. Folders whose name begins with "." and links to folders are not
    // entered. The flag changes nothing. A picture or stream that cannot be
    // loaded throws and ends the walk. Only regular files of at most
    // plat::kMaxDataFileBytes are loaded; other entries of a loadable name
    // are logged and skipped. Pictures and samples are decoded ahead on
    // worker threads (KPrefetch) while the files are handled here, one by one
    // in the walk's order.
    virtual void load(const std::string& folder, bool flag = false);

    // The folders the caller loads next, in that order (each named as load
    // is given it). They are listed now, and their pictures and samples
    // decode ahead on worker threads through all of those loads and whatever
    // the caller does between them, not folder by folder; listing opens no
    // file, so nothing observable moves. Ends with the load of the last one,
    // or at release. A folder loaded out of that order is walked as usual.
    void expect(const std::vector<std::string>& folders);

    // Null when no resource has that name.
    Resource* get(const std::string& name) const;
    // The picture of that name; null when there is none or the resource of
    // that name is a sound. Owned here, as get's resources are.
    Graphic* getGraphic(const std::string& name) const;

    // Registers a picture made from pixels (see Graphic) under name,
    // replacing a resource of that name as the walk does.
    void createGraphic(const std::string& name, unsigned width, unsigned height, std::uint32_t fill,
                       std::uint32_t border, bool quality);

    // The managers of animation, font, screen and style files plug in here;
    // without a handler such files are only logged. Not owned.
    void setAnimationHandler(AnimationFileHandler* handler) { animationHandler_ = handler; }
    void setFontHandler(FontFileHandler* handler) { fontHandler_ = handler; }
    void setGuiHandler(GuiFileHandler* handler) { guiHandler_ = handler; }

    std::size_t resourceCount() const { return primary_.size() + secondary_.size(); }

private:
    using ResourceMap = std::map<std::string, Resource*>;

    struct ListedFile {
        std::string folder;
        std::string name;
        unsigned flags;
    };
    // Lists the current folder: folders are queued (or skipped) at once,
    // files are appended to files for handling later.
    void listCurrentFolder(std::vector<ListedFile>& files);
    // The files of the walk from folder, in its order.
    std::vector<ListedFile> listWalk(const std::string& folder);
    // The pictures and samples among files, for decoding ahead.
    static std::vector<KPrefetch::File> decodable(const std::vector<ListedFile>& files);
    bool onFileFound(const std::string& name, unsigned flags);
    // What the walk does with a file, by its name.
    enum Handling { NONE, GRAPHIC, SOUND, ANIMATION, GUI, STYLE, FONT };
    static Handling handlingOf(const std::string& name);
    // A sound that is a music stream (".music.ogg" in its name), not a sample.
    static bool isStreamName(const std::string& name);
    // False, with a log line, for an entry that must not be opened: one that
    // is not a regular file (a pipe would block the walk for ever, a device
    // never ends) or a file larger than a data file may be.
    bool isReadable(const std::string& name);
    void queueFolder(const std::string& parent, const std::string& name);
    void removeExisting(const std::string& name);
    ResourceMap& getTargetMap() { return selector_ ? secondary_ : primary_; }
    void addGraphic(const std::string& name);
    void addSound(const std::string& name);
    void store(const std::string& name, Resource* resource);
    void loadAnimationFile(const std::string& name);
    void queueGuiFile(const std::string& name);
    void queueStyleFile(const std::string& name);
    void queueFontFile(const std::string& name);
    static void releaseAll(ResourceMap& map);

    std::string currentFolder_;
    ResourceMap primary_;
    ResourceMap secondary_;
    bool selector_ = false;
    std::deque<std::pair<std::string, std::string>> folderQueue_;
    // The folders expected next, each with its listing, and the decoding
    // ahead that spans them.
    std::deque<std::pair<std::string, std::vector<ListedFile>>> expected_;
    std::unique_ptr<KPrefetch> expectedAhead_;
    // Replaced resources, kept until release.
    std::vector<Resource*> retired_;
    AnimationFileHandler* animationHandler_ = nullptr;
    FontFileHandler* fontHandler_ = nullptr;
    GuiFileHandler* guiHandler_ = nullptr;
};

}  // namespace vorl
