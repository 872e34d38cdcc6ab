#pragma once

// A rectangle of whole pixels: its top-left corner, width and height.
struct PixelRect {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    bool operator==(const PixelRect&) const = default;
};

// Rows of a picture, from top up to but not including bottom.
struct RowBand {
    int top = 0;
    int bottom = 0;
    bool operator==(const RowBand&) const = default;
};
