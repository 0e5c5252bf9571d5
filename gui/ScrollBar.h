#pragma once
#include "gui/Widget.h"

namespace vorl {

class BorderWidget;
class Graphic;
class ScrollBarStyle;

// The vertical scroll bar of a list: an up arrow at the top, a down arrow
// at the bottom, and between them the track with a framed face whose height
// shows the share of rows on a page. The arrows step one row, the track
// pages, the face drags. It casts nothing: its owner hands it the mouse
// events first and reads the position afterwards. It is inert while a page
// holds every item, and while it has no track between its arrows.
class ScrollBar : public InteractiveWidget {
public:
    enum Press { NONE = 0, UP = 1, DOWN = 2, DRAG = 3 };

    ScrollBar(const std::string& name, const TiXmlElement* element, Widget* parent);
    ~ScrollBar() override;

    // Throws "Style S for ScrollBar widget N could not be found." and the
    // messages for the first missing picture. Its width becomes the face
    // border's two sides plus the up arrow's width.
    void init() override;
    // Deletes the face border.
    void release() override;
    void render() override;
    // Mouse events; true when the press state changed or the bar acted.
    bool handleEvent(EventSender* sender, Event* event) override;

    // The item count; the face gets its height from rows, track and count.
    void setTotal(int count);
    // Places the face for the position (on the down arrow on the last page).
    void updateFace();

    void setRows(int rows) { rows_ = rows; }
    void setScrollPosition(int position) { position_ = position; }
    int getRows() const { return rows_; }
    int getScrollPosition() const { return position_; }
    int getTotal() const { return total_; }
    int getPress() const { return press_; }
    // The face in the bar's own coordinates (its parent's).
    const Rect& getFace() const { return face_; }
    // The height between the arrows; 0 when the arrows take it all.
    int getTrack() const;
    // Steps, pages and drags only while rows < total and there is a track.
    bool isActive() const;
    BorderWidget* getFaceBorder() const { return faceBorder_; }

private:
    Rect absoluteFace() const;

    int press_ = NONE;
    int total_ = 0;
    int position_ = 0;
    int rows_ = 0;
    Graphic* background_ = nullptr;
    Graphic* facePicture_ = nullptr;
    Graphic* up_ = nullptr;
    Graphic* upDown_ = nullptr;
    Graphic* down_ = nullptr;
    Graphic* downDown_ = nullptr;
    ScrollBarStyle* style_ = nullptr;
    BorderWidget* faceBorder_ = nullptr;
    Rect face_;
};

}  // namespace vorl
