#pragma once
#include <map>
#include <set>
#include <string>

#include "platform/input/input.h"

using KeySet = std::set<std::string>;

// Lines "FRAME KEYS": the keys held from that frame until the next line.
// KEYS is "-" for none or a comma-separated list of keys by their names in
// the settings file, in any letter case (up, z, return, escape, p...), and of
// the controller's j1 j2 j3 j4 jstart jback jup jdown jleft jright. The set holds each key
// by its name in replay files (inputName).
class InputScript {
public:
    bool load(const std::string& path, std::string& error);
    bool parse(std::istream& in, std::string& error);
    KeySet keysAt(int frame) const;
    // Sets the input to hold exactly these keys.
    void apply(const KeySet& keys, LatchedInput& input) const;

private:
    std::map<int, KeySet> lines_;
    bool usesJoystick_ = false;
};
