#pragma once
namespace datagen {
struct SongPlan { const char* file; };
}
