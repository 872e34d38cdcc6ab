/*
 * Hands the picture to DialoguePicture, which does all the moving and drawing; the last two
 * constructor arguments are ignored.
 */
#include "characters/tobi_seri.h"

TobiSeri::TobiSeri(Surface* target, std::string file, std::string key, int w, int h, int, int)
    : DialoguePicture(target, std::move(file), std::move(key), w, h) {}
