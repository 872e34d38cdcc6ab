/*
 * Adds one text per fact, "rules 1" first, then width "x" height for each kind in order.
 */
#include "game/play_checksum.h"

#include "config/data_checksum.h"

std::string playChecksum(int rulesVersion, std::span<const KindInfo> kinds) {
    Checksum sum;
    sum.add("rules " + std::to_string(rulesVersion));
    for (const KindInfo& kind : kinds) sum.add(std::to_string(kind.width) + "x" + std::to_string(kind.height));
    return sum.hex();
}
