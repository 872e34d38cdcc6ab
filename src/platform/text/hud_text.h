#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/video/pixel_rect.h"
#include "platform/video/surface.h"

// Text written straight onto a surface, transparent background, in a system
// font (DejaVu Sans Bold). Without the font the text is left out and one line
// on standard error says so. A string is laid out once, when it changes; each
// draw then only blends its covered pixels onto the target. All the texts at
// a time share one opened font and its rendered glyphs.
class HudText {
public:
    HudText();
    ~HudText();
    HudText(const HudText&) = delete;
    HudText& operator=(const HudText&) = delete;

    void draw(Surface& target, int x, int y, const std::string& text, int r, int g, int b);
    // How far draw moves along for text, in pixels; 0 without the font.
    int width(const std::string& text);
    // The rows draw at y changes for text (empty without the font or ink).
    RowBand rows(int y, const std::string& text);

private:
    struct Font;
    struct Layout;
    struct Blend;
    // The font every HudText shares while any is alive; null when it cannot be had.
    static std::shared_ptr<Font> openFont();

    std::shared_ptr<Font> font_;
    std::unique_ptr<Blend> blend_;
    std::vector<Layout> layouts_;
};
