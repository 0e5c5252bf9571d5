// wendrath_gfx_sheet: lays pictures side by side on one PNG to look at them.
//
//   wendrath_gfx_sheet <out.png> <zoom> <sheet width> <picture>...
//
// Pictures are drawn on a dark checkerboard (so transparency shows), scaled
// by zoom, left to right in rows.
#include "canvas.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <vector>

// Works in two passes, since the sheet's height is known only once every picture has been read and
// placed.
int main(int argc, char** argv)
{
    if (argc < 5) {
        std::fprintf(stderr, "usage: %s <out.png> <zoom> <sheet width> <picture>...\n", argv[0]);
        return 2;
    }
    try {
        double zoom = std::atof(argv[2]);
        int sheetWidth = std::atoi(argv[3]);
        std::vector<gfx::Image> images;
        for (int i = 4; i < argc; ++i) images.push_back(gfx::readPicture(argv[i]));
        // Lay out rows.
        struct Place {
            double x, y;
        };
        std::vector<Place> places;
        double x = 4, y = 4, rowH = 0;
        for (auto& im : images) {
            double w = im.width * zoom, h = im.height * zoom;
            // The second test keeps a picture wider than the sheet from wrapping when it is
            // already first in its row. On a 200 wide sheet, two pictures 120 wide when scaled:
            // the first sits at 4, the next would end at 248, past 196, and starts a new row.
            if (x + w > sheetWidth - 4 && x > 4) {
                x = 4;
                y += rowH + 4;
                rowH = 0;
            }
            places.push_back({x, y});
            x += w + 4;
            rowH = std::max(rowH, h);
        }
        // rowH still holds the last row, which no wrap has added to y.
        int height = static_cast<int>(y + rowH + 4);
        gfx::Canvas sheet(sheetWidth, height);
        cairo_t* cr = sheet.cr();
        for (int cy = 0; cy < height; cy += 8)
            for (int cx = 0; cx < sheetWidth; cx += 8) {
                bool dark = ((cx / 8) + (cy / 8)) % 2;
                cairo_set_source_rgb(cr, dark ? 0.22 : 0.30, dark ? 0.22 : 0.30, dark ? 0.26 : 0.34);
                cairo_rectangle(cr, cx, cy, 8, 8);
                cairo_fill(cr);
            }
        for (size_t i = 0; i < images.size(); ++i) {
            auto& im = images[i];
            gfx::Canvas c(im.width, im.height);
            cairo_surface_flush(c.surface());
            unsigned char* data = cairo_image_surface_get_data(c.surface());
            int stride = cairo_image_surface_get_stride(c.surface());
            for (int py = 0; py < im.height; ++py)
                for (int px = 0; px < im.width; ++px) {
                    const uint8_t* p = im.pixel(px, py);
                    uint32_t a = p[3];
                    // Cairo's 32-bit pixels hold colour already multiplied by alpha, in one
                    // native-endian word: red 200 at alpha 128 is stored as 100.
                    uint32_t v = (a << 24) | ((p[0] * a / 255) << 16) | ((p[1] * a / 255) << 8) | (p[2] * a / 255);
                    reinterpret_cast<uint32_t*>(data + static_cast<std::ptrdiff_t>(py) * stride)[px] = v;
                }
            // Direct writes to a surface's memory need the flush before them and this call after
            // them, or cairo may draw from stale contents.
            cairo_surface_mark_dirty(c.surface());
            cairo_save(cr);
            cairo_translate(cr, places[i].x, places[i].y);
            cairo_scale(cr, zoom, zoom);
            cairo_set_source_surface(cr, c.surface(), 0, 0);
            // The filter belongs to the current source pattern, so it has to follow
            // cairo_set_source_surface. From zoom 2 up, pixels stay hard-edged squares.
            cairo_pattern_set_filter(cairo_get_source(cr), zoom >= 2 ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_GOOD);
            cairo_paint(cr);
            cairo_restore(cr);
        }
        gfx::writePng(argv[1], sheet.image());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "wendrath_gfx_sheet: %s\n", e.what());
        return 1;
    }
    return 0;
}
