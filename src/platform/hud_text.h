#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/surface.h"

// Text written straight onto a surface, transparent background, in a system
// font (DejaVu Sans Bold). Without the font the text is left out and one line
// on standard error says so. A string is laid out once, when it changes; each
// draw then only blends its covered pixels onto the target.
class HudText {
public:
    HudText();
    ~HudText();
    HudText(const HudText&) = delete;
    HudText& operator=(const HudText&) = delete;

    void draw(Surface& target, int x, int y, const std::string& text, int r, int g, int b);
    // How far draw moves along for text, in pixels; 0 without the font.
    int width(const std::string& text);

private:
    struct Font;
    struct Layout;
    std::unique_ptr<Font> font_;
    std::vector<Layout> layouts_;
};
