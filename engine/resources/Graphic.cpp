/*
 * Holds one picture, either loaded from a file or built from pixels, and paints it whole, in part
 * or as tiles. Both ways of creating it end with a KGraphic in picture_, which the drawing methods
 * use together with the stored flips, zoom, angle and alpha. A file picture needs init before its
 * size is asked for or it is drawn; a pixel picture is ready once constructed. release frees the
 * picture and its pixels and may be called again without effect.
 */
#include "engine/resources/Graphic.h"

#include <algorithm>
#include <cmath>

#include "KAppTools.h"
#include "KGraphic.h"
#include "engine/core/Exception.h"
#include "engine/core/SafeDelete.h"

namespace vorl {

Graphic::Graphic(const std::string& path) : Resource(path) {}

Graphic::Graphic(unsigned width, unsigned height, std::uint32_t fill, std::uint32_t border, bool quality)
    : Resource(std::string()), blended_(false)
{
    // Widening before the multiplication keeps the product from wrapping at 32 bits where size_t
    // is larger.
    const std::size_t count = static_cast<std::size_t>(width) * height;
    pixels_ = new std::uint32_t[count];
    for (std::size_t i = 0; i < count; ++i) pixels_[i] = fill;
    // The size test matters because height - 1 is unsigned and would wrap to a huge row for a
    // height of 0.
    if (border != fill && width > 0 && height > 0) {
        for (unsigned x = 0; x < width; ++x) {
            pixels_[x] = border;
            pixels_[static_cast<std::size_t>(height - 1) * width + x] = border;
        }
        for (unsigned y = 0; y < height; ++y) {
            pixels_[static_cast<std::size_t>(y) * width] = border;
            pixels_[static_cast<std::size_t>(y) * width + width - 1] = border;
        }
    }
    picture_ = new KGraphic();
    picture_->makePictureFromArray(pixels_, static_cast<int>(width), static_cast<int>(height), quality);
    Object::init();
}

Graphic::~Graphic() { Graphic::release(); }

void Graphic::init()
{
    // A pixel picture has an empty path and was initialised by its constructor, so there is
    // nothing to load.
    if (path_.empty()) return;
    // Marking the object initialised before loading lets release free picture_ when the load
    // throws; release returns early on an uninitialised object.
    Object::init();
    picture_ = new KGraphic();
    std::string problem;
    if (!picture_->loadPicture(KAppTools::makeFilePath(path_), true, true, &problem))
        throw Exception("Failed to load " + path_ + " graphic: " + problem + ".");
}

void Graphic::release()
{
    if (!isInitialised()) return;
    if (picture_ != nullptr) picture_->freePicture();
    safeDelete(picture_);
    safeDeleteArray(pixels_);
    Object::release();
}

void* Graphic::getData() { return picture_; }

unsigned Graphic::getWidth() const
{
    checkInit();
    return picture_ != nullptr ? static_cast<unsigned>(picture_->getWidth()) : 0u;
}

unsigned Graphic::getHeight() const
{
    checkInit();
    return picture_ != nullptr ? static_cast<unsigned>(picture_->getHeight()) : 0u;
}

void Graphic::draw(int x, int y, const Rect* source)
{
    checkInit();
    if (picture_ == nullptr) throw Exception("Trying to draw a null-data Graphic.");
    // Without a source the whole picture is the part to copy.
    float x1 = 0.0f, y1 = 0.0f, x2 = picture_->getWidth(), y2 = picture_->getHeight();
    if (source != nullptr) {
        x1 = source->left;
        y1 = source->top;
        x2 = source->right;
        y2 = source->bottom;
    }
    // The plain copy is taken on exact equality, so even an alpha of 0.999 goes through the
    // transforming call.
    if (zoom_ == 1.0f && angle_ == 0.0f && alpha_ == 1.0f)
        picture_->blitAlphaRect(x1, y1, x2, y2, x, y, flipX_, flipY_);
    else picture_->blitAlphaRectFx(x1, y1, x2, y2, x, y, angle_, zoom_, alpha_, flipX_, flipY_);
}

void Graphic::draw(const Vector2& position, const Rect* source)
{
    draw(toPixel(position.x), toPixel(position.y), source);
}

void Graphic::blitPiece(float width, float height, int x, int y)
{
    if (blended_) picture_->blitAlphaRect(0.0f, 0.0f, width, height, x, y, flipX_, flipY_);
    else picture_->blitRect(0.0f, 0.0f, width, height, x, y, flipX_, flipY_);
}

namespace {

// The run of cells [first, end) of size `size` laid from `origin` that can
// show within [-margin, extent + margin), out of `count`.
void visibleCells(long long origin, long long size, long long count, long long extent, long long margin,
                  long long& first, long long& end)
{
    // Integer division truncates toward zero, but cells left of the origin need rounding down: -7
    // / 4 is -1, and the correction makes it -2.
    const auto floorDiv = [](long long a, long long b) { return a / b - (a % b != 0 && (a < 0) != (b < 0)); };
    // With origin -100, size 32, count 10, extent 200 and margin 65, first is 35 / 32 = 1 and end
    // is 365 / 32 + 1 = 12, cut to 10, so cells 1 to 9 are drawn.
    first = std::clamp(floorDiv(-margin - origin, size), 0LL, count);
    // Using first as the lower bound gives an empty run, not a negative one, when the tiles lie
    // wholly outside.
    end = std::clamp(floorDiv(extent + margin - origin, size) + 1, first, count);
}

}  // namespace

void Graphic::drawTiled(const Rect& area)
{
    const int w = static_cast<int>(getWidth());
    const int h = static_cast<int>(getHeight());
    // This has to precede the size test: getWidth returns 0 without a picture, and the method
    // would then return silently instead of throwing.
    if (picture_ == nullptr) throw Exception("Trying to draw a null-data Graphic.");
    const int areaWidth = toPixel(area.right - area.left);
    const int areaHeight = toPixel(area.bottom - area.top);
    // A picture or an area without size has nothing to tile (and would divide
    // by zero or count negative pieces).
    if (w <= 0 || h <= 0 || areaWidth <= 0 || areaHeight <= 0) return;
    // Only what can fall in the frame is drawn: a widget a billion pixels
    // wide would otherwise cost a billion copies a frame. A whole copy may
    // be zoomed and turned about its centre, so it counts from further out.
    int frameWidth = 0, frameHeight = 0;
    if (!KGraphic::getFrameSize(frameWidth, frameHeight)) return;
    // A zoom below 1 still counts as 1, and the upper limit keeps the conversion of the margin to
    // an integer within range even for an infinite zoom.
    const double zoom = std::min(std::max(1.0, std::fabs(static_cast<double>(zoom_))), 65536.0);
    // Half the diagonal of a turned copy is at most (w + h) / 2 times the zoom, so the full sum
    // leaves room to spare.
    const long long margin = static_cast<long long>((w + h) * zoom) + 1;

    // An area 100 wide with a picture 32 wide has 3 whole columns and a rest of 4.
    const long long columns = areaWidth / w;
    const long long rows = areaHeight / h;
    const int restWidth = areaWidth - w * static_cast<int>(columns);
    const int restHeight = areaHeight - h * static_cast<int>(rows);
    const long long left = toPixel(area.left);
    const long long top = toPixel(area.top);
    long long firstColumn = 0, endColumn = 0, firstRow = 0, endRow = 0;
    // A rest adds one more cell after the whole ones, at index columns or rows.
    visibleCells(left, w, columns + (restWidth != 0 ? 1 : 0), frameWidth, margin, firstColumn, endColumn);
    visibleCells(top, h, rows + (restHeight != 0 ? 1 : 0), frameHeight, margin, firstRow, endRow);

    for (long long row = firstRow; row < endRow; ++row) {
        // The product is formed in long long, and the cast comes after the offset is added.
        const int y = static_cast<int>(top + row * h);
        const int pieceHeight = row < rows ? h : restHeight;
        for (long long column = firstColumn; column < endColumn; ++column) {
            const int x = static_cast<int>(left + column * w);
            // A cell cut in either direction is a piece; the corner cell is cut in both and takes
            // restWidth and restHeight.
            if (column < columns && row < rows) draw(x, y);
            else blitPiece(static_cast<float>(column < columns ? w : restWidth), static_cast<float>(pieceHeight), x, y);
        }
    }
}

}  // namespace vorl
