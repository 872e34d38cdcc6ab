// How loud each General MIDI program sounds on its own, so that every part of
// every track can be set to the level its role asks for, whatever it plays on.
#pragma once

namespace datagen {

// dB to add to a part on this program to bring it to the common reference;
// the bass register where it plays bass lines. 0 for a program never measured.
float programTrimDb(int program, bool bassRegister);

// A part's level in dB relative to full channel volume at the notes' own
// velocities, as the file says it: channel volume (CC7) for cuts, and
// velocities scaled up for the rare boost, since CC7 cannot go past 127.
struct PartLevel {
    int volume;           // CC7
    float velocityScale;  // applied to every note of the part
};
PartLevel partLevel(float db);

}  // namespace datagen
