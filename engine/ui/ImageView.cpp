/*
 * A widget that draws one picture over its whole content area. Loading a picture also offers its
 * size to the widget, and cloning repeats that load by name.
 */
#include "engine/ui/ImageView.h"

#include "engine/base/Create.h"

namespace ng {

ImageView* ImageView::create() {
    ImageView* view = createInitialized<ImageView>();
    if (view != nullptr) {
        view->setAnchorPoint({0.5f, 0.5f});
    }
    return view;
}

ImageView* ImageView::create(const std::string& image) {
    ImageView* view = create();
    if (view != nullptr) {
        view->loadTexture(image);
    }
    return view;
}

void ImageView::loadTexture(const std::string& image) {
    picture_.load(image);
    // The size is only a proposal: a size fixed earlier stays, and draw stretches the picture to
    // it.
    adaptContentSize(picture_.getSize());
}

Widget* ImageView::createCloneInstance() const {
    return ImageView::create();
}

void ImageView::copySpecialProperties(const Widget& source) {
    // Casting to a reference throws std::bad_cast if the source is not an ImageView.
    loadTexture(dynamic_cast<const ImageView&>(source).getImage());
}

void ImageView::draw(Renderer& renderer, const AffineTransform& toWorld, std::uint8_t opacity,
                     Color3B color) {
    const Size& size = getContentSize();
    picture_.draw(renderer, toWorld, opacity, pictureColor(color),
                  Rect(0, 0, size.width, size.height));
}

}  // namespace ng
