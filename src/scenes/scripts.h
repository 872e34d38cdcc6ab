#pragma once
#include <vector>

class Scene;
struct Catalogue;
enum class Kind;

// The scripts that fill the five scenes at every restart with copies of the
// catalogue's prototypes.
void FillStage1(Scene& scene, const Catalogue& catalogue);
void FillStage2(Scene& scene, const Catalogue& catalogue);
void FillStage3(Scene& scene, const Catalogue& catalogue);
void FillStaffRoll(Scene& scene, const Catalogue& catalogue);
void FillTitle(Scene& scene, const Catalogue& catalogue);

// The kinds FillTitle puts into the title scene, each once: the pictures the
// first frame after a restart loads.
std::vector<Kind> TitleKinds();
