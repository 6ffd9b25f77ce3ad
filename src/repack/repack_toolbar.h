#pragma once

#include "platform/forms/toolbar.h"

class QWidget;

namespace vw::repack {

// The toolbar both repack screens share: add, delete, save, cancel, exit and print, numbered
// 1 to 6, with their pictures in the form's image list.
vw::forms::NumberedToolbar* BuildRepackToolbar(QWidget* frame, vw::forms::ImageList& images);

}  // namespace vw::repack
