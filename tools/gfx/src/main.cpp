// wendrath_gfx: draws every picture of the game and writes the animation
// files that show them.
//
//   wendrath_gfx <data folder> <vignette table> <sans bold TTF> <serif bold TTF>
//
// Pictures go to <data folder>/gfx/ (the splash to <data folder>/base/),
// animation files to <data folder>/anims/. One line per file written is
// printed: "<folder>/<name>", and for a picture its width x height.
#include "parts.h"

#include <cstdio>
#include <exception>

int main(int argc, char** argv)
{
    if (argc != 5) {
        std::fprintf(stderr, "usage: %s <data folder> <vignette table> <sans bold TTF> <serif bold TTF>\n", argv[0]);
        return 2;
    }
    try {
        gfx::Generated result = gfx::generateAll(argv[1], argv[2], {argv[3], argv[4]});
        for (auto& p : result.pictures)
            std::printf("%s/%s %dx%d\n", p.folder.c_str(), p.name.c_str(), p.width, p.height);
        for (auto& f : result.files)
            if (f.rfind("anims/", 0) == 0) std::printf("%s\n", f.c_str());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "wendrath_gfx: %s\n", e.what());
        return 1;
    }
    return 0;
}
