#pragma once
// Decoding ahead: while a KPrefetch lives, the picture and sound-sample files
// it names are decoded on a few worker threads (one per core, at most 8), in
// their order; decoded samples wait to be asked for, a few dozen at most. KGraphic::loadPicture
// and KSound::loadSample of such a file wait for its outcome (a sample's
// data, a picture's size, or the failure) instead of decoding the file
// themselves. Everything else stays
// with the caller and in its order: textures, sound objects, answers. Files
// never asked for are dropped when it ends.
//
// Only regular files are decoded ahead (anything else is left to the
// caller), and samples only once the sound device is open: a list with
// samples starts opening it on a thread of its own, and the first KSound
// waits for that. One at a time: a second one replaces the first until it
// ends.
#include <string>
#include <vector>

#include "Platform.h"

namespace plat {
struct PrefetchQueue;
}

class KPrefetch {
public:
    enum Kind { PICTURE, SAMPLE };
    struct File {
        Kind kind;
        std::string path;
    };

    explicit KPrefetch(const std::vector<File>& files);

    // plat::checkDataFile of the file: the check the worker made of it while
    // decoding it ahead (waited for while it decodes), or one made now. Main
    // thread.
    static plat::DataFileCheck check(const std::string& path);
    ~KPrefetch();
    KPrefetch(const KPrefetch&) = delete;
    KPrefetch& operator=(const KPrefetch&) = delete;

private:
    plat::PrefetchQueue* queue_;
    plat::PrefetchQueue* previous_;
};
