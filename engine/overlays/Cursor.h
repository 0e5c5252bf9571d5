#pragma once
#include <string>

#include "engine/events/EventListener.h"
#include "engine/overlays/Overlay.h"

namespace vorl {

class Graphic;

// The mouse pointer: an overlay of z 65535 that follows every mouse event of
// the first dispatch stage (also while the input lock holds) and shows its
// pressed picture while the left button is held. The picture's top-left pixel
// is the hot spot; the rect keeps zero size. Pictures are resource names,
// looked up at init and not owned; an unknown normal picture paints nothing.
class Cursor : public Overlay, public _MouseListener {
public:
    static constexpr int kZ = 65535;
    static constexpr int kMask = 0xfffffff;

    Cursor(const std::string& imageName, const std::string& pressedImageName);
    ~Cursor() override;

    // Starts listening, looks the pictures up, hides the system pointer and
    // moves to the pointer's position. Throws when called twice.
    void init() override;
    void update(int time) override {}
    void render() override;
    // Always true: the cursor consumes no event from the others.
    bool handleEvent(EventSender* sender, Event* event) override;

    void setShown(bool shown) { shown_ = shown; }
    bool isShown() const { return shown_; }
    Graphic* getCurrentPicture() const { return current_; }

private:
    Graphic* current_ = nullptr;
    Graphic* normal_ = nullptr;
    Graphic* pressed_ = nullptr;
    std::string imageName_;
    std::string pressedImageName_;
    bool shown_ = true;
};

}  // namespace vorl
