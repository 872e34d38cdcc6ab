#include "songs.h"
namespace datagen {
const std::vector<SongPlan>& songCatalogue() { static std::vector<SongPlan> s; return s; }
void writeSong(const SongPlan&, const std::string&) {}
}
