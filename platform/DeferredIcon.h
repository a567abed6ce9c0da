#pragma once
// An icon whose picture is made the first time it is drawn or measured, not
// when the icon is: the style's own icons are read from image files, and an
// icon that may never be drawn (a menu bar's overflow button) need not cost a
// start the reading (see PixelFrameStyle).

#include <QIcon>
#include <functional>

namespace DeferredIcon {

// An icon drawn as the one `make()` returns, made at its first use. Never
// null: only for an icon known to have a picture.
QIcon Make(std::function<QIcon()> make);

}  // namespace DeferredIcon
