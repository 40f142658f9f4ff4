// The brand logo, drawn at build time into the data folder beside the program.
#pragma once

#include <QtGui/QPixmap>

namespace tavlorin {

// Starts reading the logo on a thread of its own, so the home screen finds it decoded. Optional; the
// first call of brandLogo() otherwise reads it.
void prepareBrandLogo();

// The logo image, loaded once; a null pixmap when the file is missing (tests run without it).
QPixmap brandLogo();

} // namespace tavlorin
