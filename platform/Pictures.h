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

struct DecodeJob;

// The pixels of one picture file, or of one caller's array, and their
// texture on the current renderer; shared by every KGraphic loaded from the
// same file (a font's picture is also a resource of its own). A file's
// pixels are decoded for its first draw, on a worker thread when the
// picture is decoded ahead (KGraphic::decodeAhead) or drawn beside other new
// pictures, and made the texture, the one copy; a new renderer drops the
// textures, and so does the picture budget (PictureBudget.cpp) for pictures
// not drawn for long: the next draw decodes the file again. Most pictures of
// a data tree are not on the screen at once, and many are never drawn at
// all. The cache (PictureCache.cpp) makes and destroys it: it lives while a
// KGraphic uses it.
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
    // Its pixels being decoded, or decoded and waiting for its first draw
    // (DrawDecoding.cpp); null when none are.
    DecodeJob* job = nullptr;
    // The frame that last drew it, or asked for it to be decoded ahead
    // (frameOfUse): the budget drops the pictures of the oldest first.
    std::uint64_t lastUse = 0;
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
// The bytes of s's textures (plain and turned ones too) and of the pixels it
// keeps to turn from.
std::size_t textureBytesOf(const PictureSource& s);
// Every source alive, in the order they were made.
const std::vector<PictureSource*>& allSources();
// A file's picture lets go of its textures and pixels (its job too): its
// next draw decodes the file again. Its draws of the frame not run yet must
// be finished first (finishDrawsOf).
void dropPixels(PictureSource& s);
// The window surface's format, when the software renderer draws onto it and
// it is the pictures' format without their alpha (a large opaque picture's
// plain texture is in it); else 0.
Uint32 plainFormat(SDL_Renderer* r);
// The picture's texture with alpha, made from its plain one when that is
// all it has; null when it cannot be made.
SDL_Texture* alphaTexture(SDL_Renderer* r, PictureSource& s);
// Gives the picture its texture, or its plain one, at its first draw, from
// the pixels decoded ahead when its file is unchanged since it was loaded,
// else decoded now; one whose file no longer decodes to its size is lost (a
// line on the standard error stream says so) and not drawn any more. False
// when it has none.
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
// A large opaque picture (at least this many pixels) keeps its pixels in the
// window surface's format without alpha (plainFormat), for plain copies.
constexpr int kPlainArea = 256 * 256;
// A picture file's pixels as its first draw takes them.
struct DrawPixels {
    SDL_Surface* pixels = nullptr;  // owned by the holder; null when it failed
    // What the pixels hold: the surface's own format, ARGB8888, or the plain
    // format they were turned into in place.
    Uint32 format = SDL_PIXELFORMAT_ARGB8888;
    bool opaque = false;  // every pixel has alpha 255
    std::string problem;  // why there are no pixels
};
// Decodes the file at the native path for its first draw: ARGB8888, or in
// the plain format (RGB888) when that is plain and the picture is opaque and
// of at least kPlainArea pixels, as its plain texture holds them. Any thread.
DrawPixels decodeForDrawing(const std::string& path, Uint32 plain);
// The decodes of the calling thread count as made ahead of drawing
// (plat::test::pictureDecodes): its workers say so.
void countDecodesAsAhead();
// Whether every pixel of the ARGB8888 pixels has alpha 255.
bool everyPixelOpaque(const SDL_Surface& argb);

// ---- decoding for drawing on worker threads (DrawDecoding.cpp); all of it
// on the thread that draws
// s's pixels are decoded from now on, as decodeForDrawing(s.path, plain), on
// a worker thread: after every picture queued before it, or before all those
// queued with urgent false when urgent (two workers take those alone, up to
// one per core at most 8 the urgent ones). When s has a job already, an
// urgent call moves it ahead if it still waits.
void queueDecoding(PictureSource& s, Uint32 plain, bool urgent);
// The outcome of s's job, waited for; decoded on the caller's thread when no
// worker has started it yet. s has no job afterwards.
DrawPixels takeDecoding(PictureSource& s);
// s's job is not wanted any more: its pixels are thrown away, now or once
// its worker is done. s has no job afterwards.
void dropDecoding(PictureSource& s);
// The bytes of the pixels that s's finished job holds; 0 before it is done.
std::size_t decodedBytes(const PictureSource& s);
// True when a job has finished since the last call.
bool decodingFinishedSince();

// ---- the picture budget (PictureBudget.cpp)
// The bytes of pixels the pictures keep, those of the frame being drawn
// aside: room for the main menu's pictures (4.6 MB of them) and the play
// screen's, decoded ahead while the menus are up (9.4 MB), so that going
// from the menus to a game and back decodes nothing again.
constexpr std::size_t kPictureBudgetBytes = std::size_t{14} << 20;
// The number of the frame being recorded, counted by drawFrame: a source
// drawn or decoded ahead in it has it as its lastUse.
std::uint64_t frameOfUse();
// s is drawn in the frame being recorded, or decoded ahead for it.
inline void markUsed(PictureSource& s) { s.lastUse = frameOfUse(); }
// The pixels a source holds: its textures, the pixels it keeps to turn, and
// those of its finished job.
std::size_t keptBytes(const PictureSource& s);
// Something may have grown past the budget (a texture made, pixels decoded).
void noteKeptPixels();
// Pictures about to be decoded will hold about incoming bytes: those used
// longest ago, before the last frame, let go of theirs first, so that the
// pictures stay within the budget as the new ones come rather than after.
void makeRoomFor(std::size_t incoming);
// What a picture's pixels come to once decoded (4 bytes a pixel).
std::size_t pixelBytesOf(const PictureSource& s);
// At the end of a drawn frame, or of one like the one shown: while the
// pictures hold more than the budget, the textures and pixels of the one
// used longest ago (before this frame) go; the frame count moves on.
void endFrameOfUse();

}  // namespace plat::detail
