#pragma once
#include <array>
#include <memory>
#include <vector>

#include "characters/character.h"
#include "characters/exp.h"

// One screen of the game: six owning lists, the timeline, collisions and the
// per-frame update of every due character.
class Scene {
public:
    using List = std::vector<std::unique_ptr<Character>>;

    Scene() = default;
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    void SetScreenSize(int width, int height);
    void SetCallbacks(const Callbacks* table) { callbacks = table; }
    void Add(std::unique_ptr<Character> character, int list);
    void Frame();
    // The rest of a Frame whose pass over list called restartGame: that
    // pass's end and the passes after it. A replay that begins at such a
    // restart runs it to finish the frame as the recorded run did.
    void FinishFrameAfter(int list);
    void Restore();
    void Clear();
    void SetStep(int n);
    int PlayerHp() const;
    int PlayerPosition(int* px, int* py, int index) const;
    Character* PlayerAt(int index) const { return lists[PlayerList][index].get(); }

    const List& list(int index) const { return lists[index]; }

    int screenWidth = 0;
    int screenHeight = 0;
    int step = 0;
    int passCount = 0;
    int ticking = 1;
    // The list whose pass is running, -1 between passes.
    int listInPass = -1;
    std::array<const Exp*, 4> explosionPrototypes{};  // not owned
    const Callbacks* callbacks = nullptr;

private:
    void Collide(int a, int b);
    void UpdateList(int list);
    void EndPass();
    bool dueForUpdate(const Character& c) const { return c.appearStep < step; }
    bool dueForCollision(const Character& c) const { return c.appearStep <= step; }

    std::array<List, kListCount> lists;
    // A character may empty every scene (restartGame) from inside its own
    // Move, Draw or OnDestroyed; what Clear removes during a pass waits here
    // until the pass is over, and the pass never touches it again.
    List retired;
    int passDepth = 0;
    unsigned clearCount = 0;
};

bool Overlaps(const Character& a, const Character& b);
