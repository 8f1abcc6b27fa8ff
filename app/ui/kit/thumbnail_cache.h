#pragma once

#include "ui/kit/picture_reader.h"

namespace vp {

// The thumbnails' face of the picture reader.
using ThumbnailCache = PictureReader;

} // namespace vp
