#pragma once
// Icons and pictures for the image list, drawn with Qt's raster images (no display needed).
#include <memory>
#include <string>

namespace platform {

class Image;
using ImageRef = std::shared_ptr<const Image>;

// Null when the file cannot be read as a picture.
ImageRef loadImage(const std::string& path);
// The fallback icon of the image list ("none"): 16 x 16.
ImageRef fallbackIcon();
// The foreground drawn over the background, at the background's size; null when either is.
ImageRef overlayImages(const ImageRef& background, const ImageRef& foreground);
int imageWidth(const ImageRef& image);
int imageHeight(const ImageRef& image);
// ARGB of one pixel, for tests and renderers.
unsigned pixel(const ImageRef& image, int x, int y);
// PNG bytes, for the Qt layer and for writing the picture out.
std::string toPng(const ImageRef& image);

// Logical pixels per inch of the screen (96 when no screen is attached).
double screenDpi(bool horizontal);

}  // namespace platform
