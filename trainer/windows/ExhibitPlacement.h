#pragma once
// Where the exhibit viewer puts a picture in its frame and how far its scroll
// bars reach: centred, a picture taller than the frame 1000 twips lower, and a
// bar for each direction in which the picture is larger than the frame.

struct ExhibitPlacement {
    static constexpr int kLargeChange = 360;
    static constexpr int kMaxTwips = 32767;  // W, H and the maxima are 16-bit values

    int width = 0;   // W, twips
    int height = 0;  // H, twips
    double left = 0;  // halves are kept
    double top = 0;
    bool vertical = false;
    bool horizontal = false;
    int verticalMax = 0;
    int horizontalMax = 0;

    // A picture of W x H twips in a frame of frameWidth x frameHeight twips.
    static ExhibitPlacement Of(int pictureWidth, int pictureHeight, int frameWidth, int frameHeight);

    // The picture's top for a vertical bar value, and its left for a horizontal one.
    static int TopFor(int verticalValue) { return 220 - verticalValue; }
    static int LeftFor(int horizontalValue) { return -horizontalValue; }
};
