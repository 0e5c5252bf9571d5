/*
 * Loads the data folders and owns the resulting pictures and sounds by file name. load takes a
 * folder's listing, either made by expect beforehand or walked on the spot, then passes the files
 * one by one to onFileFound, which picks the handling from the name. Pictures and sounds end in
 * the maps through store; other known kinds go to the plugged-in handlers. currentFolder_ is
 * shared between the steps: the listing reads it and the handling builds paths from it, so it must
 * be set before either runs. A replaced resource moves to retired_ and is deleted at release.
 */
#include "engine/resources/ResourceManager.h"

#include "KAppTools.h"
#include "KPrefetch.h"
#include "Platform.h"
#include "engine/core/Exception.h"
#include "engine/resources/Graphic.h"
#include "engine/resources/Sound.h"

namespace vorl {

namespace {

// Finds the text anywhere in the name and minds case, so "A.PNG" does not match ".png".
bool contains(const std::string& name, const char* suffix) { return name.find(suffix) != std::string::npos; }

}  // namespace

ResourceManager::~ResourceManager()
{
    try {
        // The qualified call runs this class's release, and an exception is stopped here because
        // it must not leave a destructor.
        ResourceManager::release();
    } catch (const Exception&) {
    }
}

void ResourceManager::releaseAll(ResourceMap& map)
{
    for (auto& entry : map) {
        // release runs before delete, while the object is still whole and its virtual call reaches
        // the derived class.
        entry.second->release();
        delete entry.second;
    }
    map.clear();
}

void ResourceManager::release()
{
    if (!isInitialised()) return;
    log("Deleting ResourceManager", 3);
    log("Releasing Resources", 2);
    releaseAll(primary_);
    releaseAll(secondary_);
    // Replaced resources are in neither map any more, so they need a loop of their own.
    for (Resource* resource : retired_) {
        resource->release();
        delete resource;
    }
    retired_.clear();
    folderQueue_.clear();
    expected_.clear();
    expectedAhead_.reset();
    log("Resources Released", 2);
    // The base release comes last, after the final log line.
    Logger::release();
}

std::vector<ResourceManager::ListedFile> ResourceManager::listWalk(const std::string& folder)
{
    std::vector<ListedFile> files;
    currentFolder_ = folder;
    try {
        listCurrentFolder(files);
        while (!folderQueue_.empty()) {
            // The pair is copied, since pop_front destroys the element it came from.
            const std::pair<std::string, std::string> next = folderQueue_.front();
            folderQueue_.pop_front();
            // Parent "data\" and name "gfx" give "data\gfx\"; the trailing separator is needed
            // because file names are appended directly. New sub-folders join the back of the
            // queue, which makes the walk breadth-first.
            currentFolder_ = next.first + next.second + "\\";
            listCurrentFolder(files);
        }
    } catch (...) {
        // A failed walk leaves nothing queued for the next one.
        folderQueue_.clear();
        throw;
    }
    return files;
}

std::vector<KPrefetch::File> ResourceManager::decodable(const std::vector<ListedFile>& files)
{
    std::vector<KPrefetch::File> decoded;
    for (const ListedFile& file : files) {
        const std::string path = KAppTools::makeFilePath(file.folder + file.name);
        const Handling handling = handlingOf(file.name);
        if (handling == GRAPHIC) decoded.push_back({KPrefetch::PICTURE, path});
        else if (handling == SOUND && !isStreamName(file.name)) decoded.push_back({KPrefetch::SAMPLE, path});
    }
    return decoded;
}

void ResourceManager::expect(const std::vector<std::string>& folders)
{
    // A new call replaces whatever an earlier one still expected.
    expected_.clear();
    expectedAhead_.reset();
    std::vector<KPrefetch::File> decoded;
    try {
        for (const std::string& folder : folders) {
            std::vector<ListedFile> files = listWalk(folder);
            const std::vector<KPrefetch::File> more = decodable(files);
            decoded.insert(decoded.end(), more.begin(), more.end());
            // The entry is added after its listing and decoding list have succeeded, so a folder
            // whose walk throws is never recorded as expected.
            expected_.emplace_back(folder, std::move(files));
        }
    } catch (...) {
        // A folder that cannot be listed now fails where it is loaded, and
        // those after it are walked as usual.
    }
    // One KPrefetch takes the files of all listed folders, which is why it is a member and
    // outlives a single load.
    if (!expected_.empty()) expectedAhead_ = std::make_unique<KPrefetch>(decoded);
}

void ResourceManager::load(const std::string& folder, bool flag)
{
    log("Loading Resources", 2);
    // The tree is listed first, in the walk's order, and its files are then
    // handled one by one in that order; listing opens no file, so nothing
    // observable moves. Knowing the files ahead lets the pictures decode on
    // worker threads meanwhile.
    std::vector<ListedFile> files;
    std::unique_ptr<KPrefetch> decodingAhead;
    // Only the front entry is compared. With A and B expected, loading B first walks B afresh and
    // leaves both entries waiting.
    if (!expected_.empty() && expected_.front().first == folder) {
        // The listing is moved out before its entry is popped.
        files = std::move(expected_.front().second);
        expected_.pop_front();
    } else {
        files = listWalk(folder);
        decodingAhead = std::make_unique<KPrefetch>(decodable(files));
    }
    try {
        for (const ListedFile& file : files) {
            // Listing has finished and left currentFolder_ at the last folder visited, so it is
            // set back to the file's own folder before the path is built.
            currentFolder_ = file.folder;
            onFileFound(file.name, file.flags);
        }
    } catch (...) {
        // A failed walk ends what was expected after it too.
        expected_.clear();
        expectedAhead_.reset();
        throw;
    }
    // This ends the decoding for a folder walked on the spot; for an expected folder the pointer
    // is already null, and the shared one stays until the last expected folder is done.
    decodingAhead.reset();
    if (expected_.empty()) expectedAhead_.reset();
    log("Resource Loading Finished", 2);
    // Fonts are loaded before the screens and styles, and both wait until the whole folder has
    // been handled.
    if (fontHandler_ != nullptr) fontHandler_->loadFonts();
    if (guiHandler_ != nullptr) guiHandler_->loadAll();
}

void ResourceManager::listCurrentFolder(std::vector<ListedFile>& files)
{
    KAppTools::enumerateFiles(currentFolder_ + "*.*", [this, &files](const std::string& name, unsigned flags) {
        // A non-zero low byte marks a folder, which is queued at once; files are merely recorded
        // here, together with the folder they were found in.
        if ((flags & 0xFFu) != 0) return onFileFound(name, flags);
        files.push_back({currentFolder_, name, flags});
        return true;
    });
}

// The order of the table matters for names with two matches: "a.png.ogg" is a GRAPHIC because
// ".png" is tried before ".ogg".
ResourceManager::Handling ResourceManager::handlingOf(const std::string& name)
{
    // The first suffix in the table's order decides.
    // clang-format off
    static const std::pair<const char*, Handling> kinds[] = {
        {".jpg", GRAPHIC}, {".tga", GRAPHIC},     {".png", GRAPHIC}, {".bmp", GRAPHIC},  {".wav", SOUND},
        {".ogg", SOUND},   {".anim.xml", ANIMATION}, {".gui.xml", GUI}, {".sty.xml", STYLE}, {".font.xml", FONT},
    };
    // clang-format on
    for (const auto& kind : kinds)
        if (contains(name, kind.first)) return kind.second;
    return NONE;
}

// Asked for names already classed as sounds: "theme.music.ogg" is SOUND by its ".ogg" and a stream
// by this test.
bool ResourceManager::isStreamName(const std::string& name) { return contains(name, ".music.ogg"); }

bool ResourceManager::onFileFound(const std::string& name, unsigned flags)
{
    if ((flags & 0xFFu) != 0) {
        // A link to a folder is not followed (it may loop back up the tree);
        // folders beginning with "." (".", "..", ".git") are not entered. No
        // folder is ever handled as a file.
        if ((flags & K_FILE_SYMLINK) == 0 && !name.empty() && name[0] != '.') queueFolder(currentFolder_, name);
        return true;
    }

    const Handling handling = handlingOf(name);
    // This check comes before removeExisting, so a skipped file does not push out a resource
    // already loaded under its name.
    if (handling != NONE && !isReadable(name)) return true;

    removeExisting(name);
    switch (handling) {
    case GRAPHIC: addGraphic(name); break;
    case SOUND: addSound(name); break;
    case ANIMATION: loadAnimationFile(name); break;
    case GUI: queueGuiFile(name); break;
    case STYLE: queueStyleFile(name); break;
    case FONT: queueFontFile(name); break;
    case NONE: break;
    }
    return true;
}

bool ResourceManager::isReadable(const std::string& name)
{
    const std::string path = currentFolder_ + name;
    // The check gets the converted path, while the log lines show the path as the walk built it.
    const plat::DataFileCheck check = KPrefetch::check(KAppTools::makeFilePath(path));
    switch (check.kind) {
    case plat::DataFileCheck::NOT_REGULAR: log(path + " is skipped: " + check.problem + ".", 1); return false;
    case plat::DataFileCheck::TOO_LARGE: log(path + " is skipped: " + check.problem + ".", 0); return false;
    // A file that cannot be found is its loader's failure, reported there.
    default: return true;
    }
}

void ResourceManager::queueFolder(const std::string& parent, const std::string& name)
{
    folderQueue_.emplace_back(parent, name);
}

void ResourceManager::removeExisting(const std::string& name)
{
    // Both maps are searched, so a name is freed wherever it was stored.
    for (ResourceMap* map : {&primary_, &secondary_}) {
        const auto found = map->find(name);
        if (found == map->end()) continue;
        log(name + " has been replaced due to name matching. Filenames in the resources directory tree must be unique.",
            1);
        // Whatever looked the old one up may still hold it: it stays alive
        // until release.
        retired_.push_back(found->second);
        // Erasing the entry leaves the name open for the new resource; the old object now belongs
        // to retired_.
        map->erase(found);
    }
}

void ResourceManager::store(const std::string& name, Resource* resource)
{
    // The resource enters the map before init, so if loading throws, the manager still owns it and
    // release deletes it. removeExisting must have run first, or this assignment would overwrite
    // the old pointer and leak its object.
    getTargetMap()[name] = resource;
    resource->init();
}

void ResourceManager::addGraphic(const std::string& name) { store(name, new Graphic(currentFolder_ + name)); }

void ResourceManager::addSound(const std::string& name)
{
    const std::string path = currentFolder_ + name;
    if (isStreamName(name)) store(name, new Stream(path));
    else store(name, new Sample(path));
}

void ResourceManager::loadAnimationFile(const std::string& name)
{
    log("Animation file found: " + name, 3);
    // Loading happens right here, whereas the font, screen and style methods below just pass a
    // path on for the end of the load.
    if (animationHandler_ != nullptr) animationHandler_->load(KAppTools::makeFilePath(currentFolder_ + name));
}

void ResourceManager::queueGuiFile(const std::string& name)
{
    log("Gui file found: " + name, 3);
    if (guiHandler_ != nullptr) guiHandler_->addGuiFile(KAppTools::makeFilePath(currentFolder_ + name));
}

void ResourceManager::queueStyleFile(const std::string& name)
{
    log("Gui style file found: " + name, 3);
    if (guiHandler_ != nullptr) guiHandler_->addStyleFile(KAppTools::makeFilePath(currentFolder_ + name));
}

void ResourceManager::queueFontFile(const std::string& name)
{
    log("Font file found: " + name, 3);
    if (fontHandler_ != nullptr) fontHandler_->addFontFile(KAppTools::makeFilePath(currentFolder_ + name));
}

Resource* ResourceManager::get(const std::string& name) const
{
    // The primary map is asked first and would win if a name stood in both.
    auto found = primary_.find(name);
    if (found != primary_.end()) return found->second;
    found = secondary_.find(name);
    return found != secondary_.end() ? found->second : nullptr;
}

// The cast yields null both for an unknown name and for a resource of another type.
Graphic* ResourceManager::getGraphic(const std::string& name) const { return dynamic_cast<Graphic*>(get(name)); }

void ResourceManager::createGraphic(const std::string& name, unsigned width, unsigned height, std::uint32_t fill,
                                    std::uint32_t border, bool quality)
{
    removeExisting(name);
    // No init is needed, as this Graphic constructor initialises the object itself; store is
    // therefore not used.
    getTargetMap()[name] = new Graphic(width, height, fill, border, quality);
}

}  // namespace vorl
