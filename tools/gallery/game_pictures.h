// Pictures of the catalogue's games in the real frame (see game_pictures.cpp).
#pragma once

#include <QtCore/QSize>
#include <QtCore/QStringList>

namespace tavlorin {

// The narrowest window the games are laid out for: the frame's narrow title bar, a phone-sized column.
inline constexpr QSize kGalleryMinimumWindow { 420, 640 };

// Writes games/<id>_<w>x<h>_<theme>.png for every game (or those in `only`) at 1280 × 720 and at the
// minimum window, light and dark, and sheet_<w>x<h>_<theme>_NN.png contact sheets. Returns the exit code.
int writeGamePictures(const QString& folder, const QStringList& only);

} // namespace tavlorin
