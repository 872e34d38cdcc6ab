/*
 * Keeps the one sink that reports go to, and names a character by its runtime class.
 */
#include "shell/trace.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "characters/character.h"

namespace {
TraceSink silent;
TraceSink* current = &silent;
}  // namespace

// Null brings back the silent sink, so current can be used without a check.
void setTraceSink(TraceSink* sink) { current = sink ? sink : &silent; }
TraceSink* traceSink() { return current; }

std::string kindName(const Character& character) {
    const char* mangled = typeid(character).name();
    int status = 0;
    // The demangled text comes from malloc, hence std::free; if demangling fails, the mangled name
    // is used.
    std::unique_ptr<char, void (*)(void*)> plain(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && plain ? plain.get() : mangled;
    // Drops the namespaces: "a::b::Zako9" gives "Zako9".
    const auto colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

void traceDestroyed(const Character& character) {
    current->destroyed(kindName(character), truncToInt(character.x), truncToInt(character.y));
}
