#pragma once
// What the picture files of the platform share among themselves: a picture
// file's source with its textures, and the jobs done on it. Only those files
// (KGraphic.cpp and the ones named below) include it; what the rest of the
// platform asks of the pictures is in Internal.h.
#include "Internal.h"

#include <sys/stat.h>
#include <sys/types.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace plat {

// Who a picture file is: the same file, unchanged since, is the same picture.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    std::int64_t modifiedNs = 0;
    bool tga = false;  // decoded as TGA (by its name)
    bool operator==(const FileIdentity& o) const
    {
        return device == o.device && inode == o.inode && size == o.size && modifiedNs == o.modifiedNs && tga == o.tga;
    }
};

// The pixels of one picture file, or of one caller's array, and their
// texture on the current renderer; shared by every KGraphic loaded from the
// same file (a font's picture is also a resource of its own). A file is
// decoded when it is loaded, to learn that it decodes and its size, but its
// pixels are only kept once it is drawn: the first draw decodes it again and
// makes the texture, the one copy (a new renderer drops the textures, and
// the next draw decodes the file again). Most pictures of a data tree are
// not on the screen at once, and many are never drawn at all. The cache
// (PictureCache.cpp) makes and destroys it: it lives while a KGraphic uses it.
struct PictureSource {
    std::string path;  // native path; empty for a caller's array
    FileIdentity identity;
    SDL_Surface* pixels = nullptr;   // over the caller's array, or a file's that is not known by path
    SDL_Texture* texture = nullptr;  // on the current window's renderer
    SDL_Texture* plain = nullptr;    // a large opaque picture's, in the window surface's format
    float width = 0;
    float height = 0;
    int users = 0;
    bool lost = false;         // the file could not be decoded again
    bool opaque = false;       // every pixel has alpha 255
    std::uint64_t serial = 0;  // never reused: tells frames apart
    // Drawn turned: its pixels are kept (decoded once more), and the last
    // turned picture made from them with the turn's look.
    SDL_Surface* turnable = nullptr;
    double reachOuter = 0;              // no pixel of turnable farther from its centre than this
    double reachInner = 0;              // nor nearer than this (a hole in a ring)
    SDL_Texture* turned = nullptr;      // streaming, large enough for any turn
    SDL_Rect turnedBox{0, 0, 0, 0};     // where it lands, from the destination's corner
    std::vector<SDL_Rect> turnedParts;  // the parts of the box that can hold pixels, from its corner
    double turnedAngle = 0;
    SDL_RendererFlip turnedFlip = SDL_FLIP_NONE;
    bool turnedSmooth = false;
    bool turnedValid = false;
    // Decoded for the frame about to draw it, beside the frame's other new
    // pictures: the pixels, or the reason they could not be had.
    bool decodedForFrame = false;
    SDL_Surface* frameDecoded = nullptr;
    std::string frameProblem;
};

struct PictureImpl {
    PictureSource* source = nullptr;
};

}  // namespace plat

namespace plat::detail {

// One draw of a frame, recorded when asked and run when the frame is drawn.
// Draws are equal when they draw the same: the picture is told by its serial,
// not by its source.
struct Draw {
    enum Op : Uint8 { CLEAR, COPY, FILL, CLIP, UNCLIP } op = CLEAR;
    SDL_BlendMode blend = SDL_BLENDMODE_NONE;
    SDL_RendererFlip flip = SDL_FLIP_NONE;
    Uint8 alpha = 255;
    Uint8 colour[4] = {0, 0, 0, 0};
    std::uint64_t serial = 0;               // the picture (COPY)
    plat::PictureSource* source = nullptr;  // null once the picture is gone
    SDL_Rect src{0, 0, 0, 0};
    SDL_Rect dst{0, 0, 0, 0};
    double angle = 0;

    bool operator==(const Draw& o) const
    {
        return op == o.op && blend == o.blend && flip == o.flip && alpha == o.alpha &&
               std::memcmp(colour, o.colour, sizeof colour) == 0 && serial == o.serial && angle == o.angle &&
               std::memcmp(&src, &o.src, sizeof src) == 0 && std::memcmp(&dst, &o.dst, sizeof dst) == 0;
    }
};

// ---- the picture cache (PictureCache.cpp)
// Who the file at the native path is; false when it cannot be looked at.
bool identify(const std::string& path, FileIdentity& id);
// The identity of the file at path from what a stat of it found.
FileIdentity identityOf(const std::string& path, const struct stat& st);
// The source of the file so identified, when a KGraphic holds one; else null.
PictureSource* sourceOf(const FileIdentity& id);
// p uses s from now on (one more user of it); s is returned.
PictureSource* adopt(PictureImpl& p, PictureSource* s);
// A new source for p: of the file at the native path (pixels null, its
// width x height known from its decoding: decoded again when first drawn),
// or of the pixels given (path empty; the surface is the source's from now
// on).
PictureSource* newSource(PictureImpl& p, std::string path, SDL_Surface* pixels, int width, int height);
// Destroys s with its textures and pixels. No KGraphic may use it any more,
// and its draws must be finished (finishDrawsOf).
void deleteSource(PictureSource* s);
// The window surface's format, when the software renderer draws onto it and
// it is the pictures' format without their alpha (a large opaque picture's
// plain texture is in it); else 0.
Uint32 plainFormat(SDL_Renderer* r);
// The picture's texture with alpha, made from its plain one when that is
// all it has; null when it cannot be made.
SDL_Texture* alphaTexture(SDL_Renderer* r, PictureSource& s);
// Gives the picture its texture, or its plain one, at its first draw. A
// file's picture is decoded again for it; one whose file no longer decodes
// to its size is lost (a line on the standard error stream says so) and not
// drawn any more. False when it has none.
bool hasTexture(PictureSource& s);
// hasTexture, then the texture with alpha; null when there is none.
SDL_Texture* textureOf(PictureSource& s);
// Textures are scaled smoothly (linear) or not (nearest) from now on, those
// made already too; a change redraws the next frame whatever it holds.
void setSmoothTextures(bool smooth);

// ---- the frame's draws (FrameDraws.cpp)
// Adds d to the frame's draws; nothing while there is no renderer.
void recordDraw(const Draw& d);
// A copy of p's picture as a draw of the frame, counted as a copy handed to
// the renderer; nothing when p has no picture or there is no renderer.
void recordCopy(PictureImpl& p, const SDL_Rect& src, const SDL_Rect& dst, double angle, SDL_RendererFlip flip,
                SDL_BlendMode blend, Uint8 alpha);
// The picture is about to be destroyed: the frame's draws up to its last
// one not run yet run now, while it exists, and every draw of it forgets it.
void finishDrawsOf(const PictureSource& s);
// Runs the frame's draws not run yet and forgets them, and the frame shown:
// the textures are about to go.
void flushDraws();

// ---- turned pictures (TurnedPictures.cpp)
// Draws d, a turned copy, from its picture's own turned texture (t is the
// picture's texture: its scale mode is the one turned with), turning it
// again only for a new angle, flip or scale mode; false, with nothing drawn,
// when SDL must turn it itself.
bool drawTurned(SDL_Renderer* r, SDL_Texture* t, const Draw& d);
// The picture's turned texture is destroyed (its renderer or the picture
// goes); the pixels it is turned from stay.
void dropTurned(PictureSource& s);

// ---- picture files (PictureHeader.cpp, PictureDecode.cpp)
// True when the file is taken for a TGA by its name: its first picture
// suffix is ".tga".
bool namedTga(const std::string& path);
// Decodes the files of the pictures (known by path, not decoded yet) for the
// frame about to draw them, side by side on a few threads, the caller's among
// them: each gets frameDecoded, or frameProblem, and decodedForFrame. Returns
// when all are done; nothing else may touch the pictures meanwhile.
void decodeSideBySide(std::vector<PictureSource*>& fresh);

}  // namespace plat::detail
