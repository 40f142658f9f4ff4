// The brand logo, drawn at build time into the data folder beside the program.
#pragma once

#include <QtGui/QPixmap>

namespace tavlorin {

// The logo image, loaded once; a null pixmap when the file is missing (tests run without it).
QPixmap brandLogo();

} // namespace tavlorin
