/*
 * Centres a picture in its frame using sizes first clamped to 16 bits, so position and scroll
 * ranges follow the clamped size.
 */
#include "ExhibitPlacement.h"

#include "Twips.h"

#include <algorithm>

namespace {

// A picture taller than the frame starts this far below its centred place.
constexpr int kTallPictureDrop = 1000;

int Clamp16(long long twips)
{
    return int(std::clamp<long long>(twips, -ExhibitPlacement::kMaxTwips - 1, ExhibitPlacement::kMaxTwips));
}

}  // namespace

ExhibitPlacement ExhibitPlacement::Of(int pictureWidth, int pictureHeight, int frameWidth, int frameHeight)
{
    ExhibitPlacement p;
    p.width = Clamp16(pictureWidth);
    p.height = Clamp16(pictureHeight);
    p.left = (frameWidth - p.width) / 2.0;
    p.top = (frameHeight - p.height) / 2.0;
    if (p.height > frameHeight)
        p.top += kTallPictureDrop;
    if (p.top + p.height > frameHeight) {
        p.vertical = true;
        // A picture 6000 high in a 5000 frame gets top -500 + 1000 = 500, so the maximum is 500 +
        // 6000 - 360 - 1 = 6139.
        p.verticalMax = Clamp16(Twips::roundHalfEven(p.top + p.height - kLargeChange - 1));
    }
    if (p.width > frameWidth) {
        p.horizontal = true;
        p.horizontalMax = Clamp16(Twips::roundHalfEven(p.left + p.width - kLargeChange - 1));
    }
    return p;
}
