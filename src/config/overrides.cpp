/*
 * Copies the command line's values over the settings, testing whether one was given, so false or 0
 * still counts.
 */
#include "config/overrides.h"

Settings withOverrides(Settings s, const CommandLine& o) {
    if (o.fullscreen) s.fullscreen = *o.fullscreen;
    if (o.scale) s.windowScale = *o.scale;
    if (o.mute) s.mute = *o.mute;
    if (o.musicVolume) s.musicVolume = *o.musicVolume;
    if (o.effectsVolume) s.effectsVolume = *o.effectsVolume;
    if (o.soundFont) s.soundFont = *o.soundFont;
    return s;
}
