/*
 * Nine paint functions with empty bodies: calls to them link, and the canvas stays as it was.
 */
#include "pictures.h"
#include "painter.h"
namespace datagen {
void paintZako9(Canvas&) {}
void paintZako13(Canvas&) {}
void paintZako14(Canvas&) {}
void paintBackground(Canvas&) {}
void paintTitle(Canvas&) {}
void paintPrompt(Canvas&) {}
void paintZako14Dialogue(Canvas&) {}
void paintZako13Dialogue(Canvas&) {}
void paintStaffRoll(Canvas&) {}
}
