// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Pictures the visualisation window draws for itself: the lock button's two
// padlocks and the built-in background.

#include <QImage>
#include <QPixmap>

namespace VisualisationPictures {
// 24 x 24: an open padlock (editing unlocked) or a closed one.
QPixmap Padlock(bool open);
// 799 x 479: a plain grey brushed-metal surface, the same every time.
QImage BrushedMetal();
} // namespace VisualisationPictures
