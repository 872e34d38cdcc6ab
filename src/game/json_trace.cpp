/*
 * Turns game events into one JSON object per line. The event methods build only the members after
 * the frame number; line() adds that number and the braces, then writes. So scene(1, 2) in frame
 * 12 gives {"frame":12,"event":"scene","from":1,"to":2}.
 */
#include "game/json_trace.h"

#include "game/game.h"

namespace {
// Puts a backslash before quotes and backslashes, so a"b comes out as "a\"b" and does not end the
// JSON string early.
std::string quoted(const std::string& text) {
    std::string q = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') q += '\\';
        q += c;
    }
    return q + "\"";
}
}  // namespace

void JsonTrace::restart() { line("\"event\":\"restart\""); }

void JsonTrace::scene(int from, int to) {
    line("\"event\":\"scene\",\"from\":" + std::to_string(from) + ",\"to\":" + std::to_string(to));
}

void JsonTrace::music(const std::string& track) { line("\"event\":\"music\",\"track\":" + quoted(track)); }
void JsonTrace::stopMusic() { line("\"event\":\"stop_music\""); }
void JsonTrace::sound(int slot) { line("\"event\":\"sound\",\"slot\":" + std::to_string(slot)); }

void JsonTrace::destroyed(const std::string& kind, int x, int y) {
    line("\"event\":\"destroyed\",\"kind\":" + quoted(kind) + ",\"x\":" + std::to_string(x) +
         ",\"y\":" + std::to_string(y));
}

void JsonTrace::pause(uint32_t ms) { line("\"event\":\"pause\",\"ms\":" + std::to_string(ms)); }
// Takes the frame from the caller, so the line can bear another number than the trace's own count.
void JsonTrace::quit(int code, int frame) { line(frame, "\"event\":\"quit\",\"code\":" + std::to_string(code)); }

void JsonTrace::state(const Game& g) {
    const Scene& s = g.scenes[g.currentScene];
    std::string lists;
    for (int i = 0; i < kListCount; ++i) {
        // The comma goes before every size but the first: sizes 1, 0 and 4 give 1,0,4.
        if (i > 0) lists += ',';
        lists += std::to_string(s.list(i).size());
    }
    line("\"event\":\"state\",\"scene\":" + std::to_string(g.currentScene) + ",\"step\":" + std::to_string(s.step) +
         ",\"distance\":" + std::to_string(g.distance) + ",\"running\":" + std::to_string(g.distanceRunning) +
         ",\"hp\":" + std::to_string(g.PlayerHp()) + ",\"lists\":[" + lists + "]");
}

void JsonTrace::line(int frame, const std::string& body) {
    // With a null stream the trace is silently off.
    if (!out_) return;
    std::fprintf(out_, "{\"frame\":%d,%s}\n", frame, body.c_str());
    // Flushed per line, so what was traced is already handed over if the process ends abruptly.
    std::fflush(out_);
}
