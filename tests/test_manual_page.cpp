// The manual page (packaging/orq.6.in) tells the same facts as the README:
// the exit codes, which replays are refused, and how the picture is scaled.
// Each fact is a phrase that the manual page's section and the README must
// both hold, read as plain text (roff's requests and escapes and Markdown's
// code marks taken out, white space made single).
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The whole file comes back byte for byte. One that cannot be opened gives an empty string and no
// error, so the test fails later for want of a section or a phrase.
std::string readSource(const std::string& file) {
    std::ifstream in(std::string(ORQ_SOURCE_DIR) + "/" + file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Line ends count as white space too, so a phrase that is wrapped in the source still matches a
// pattern written with single spaces.
std::string singleSpaced(const std::string& text) { return std::regex_replace(text, std::regex(R"(\s+)"), " "); }

// The words of a roff request's arguments, quotes taken off.
std::vector<std::string> requestWords(const std::string& arguments) {
    std::vector<std::string> words;
    std::string word;
    // any tells an empty argument in quotes from a mere gap: two spaces in a row add no word, but
    // a pair of quotes with nothing inside adds an empty one. A space inside quotes belongs to its
    // word.
    bool quoted = false, any = false;
    for (char c : arguments) {
        if (c == '"') {
            quoted = !quoted;
            any = true;
        } else if (c == ' ' && !quoted) {
            if (any) words.push_back(word);
            word.clear();
            any = false;
        } else {
            word += c;
            any = true;
        }
    }
    if (any) words.push_back(word);
    return words;
}

// The manual page as text, each section (".SH NAME") starting "@NAME@".
std::string manualText(const std::string& roff) {
    std::string text;
    std::istringstream lines(roff);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind(".\\\"", 0) == 0) continue;
        if (line.empty() || line[0] != '.') {
            text += line + "\n";
            continue;
        }
        const size_t space = line.find(' ');
        // The name runs from after the dot to the first space: in ".SH NAME" the space is at 3, so
        // the two characters SH are taken. A request without a space has no arguments.
        const std::string request = line.substr(1, space == std::string::npos ? std::string::npos : space - 1);
        const std::vector<std::string> words =
            requestWords(space == std::string::npos ? std::string() : line.substr(space + 1));
        std::string joined;
        if (request == "SH") {
            for (const std::string& w : words) joined += (joined.empty() ? "" : " ") + w;
            // Once white space is made single, the heading reads " @NAME@ ", the mark that
            // section() searches for.
            text += "\n@" + joined + "@\n";
        } else if (request == "B" || request == "I") {
            for (const std::string& w : words) joined += (joined.empty() ? "" : " ") + w;
            text += joined + "\n";
        } else if (request.size() == 2 && std::string("BIR").find(request[0]) != std::string::npos &&
                   std::string("BIR").find(request[1]) != std::string::npos) {
            for (const std::string& w : words) joined += w;  // alternating fonts, no space between
            text += joined + "\n";
        }
        // Other requests (.TP, .PP, .TH, .nh) carry no words of the text.
    }
    for (const auto& [escape, plain] : std::vector<std::pair<std::string, std::string>>{
             {"\\-", "-"}, {"\\(mu", "x"}, {"\\ ", " "}, {"\\&", ""}, {"\\(em", "-"}}) {
        // Each replacement is shorter than its escape, so this repeated search from the start
        // comes to an end. It runs before singleSpaced, so that an escaped space merges with the
        // white space beside it.
        for (size_t at; (at = text.find(escape)) != std::string::npos;) text.replace(at, escape.size(), plain);
    }
    return singleSpaced(text);
}

// Returns the heading and its text up to the next section's mark or the end of the page, and an
// empty string for a name that is not there. The search for the end starts behind the heading's
// own closing @. Text with an @ after a space would end its section early.
std::string section(const std::string& manual, const std::string& name) {
    const size_t start = manual.find("@" + name + "@");
    if (start == std::string::npos) return "";
    const size_t end = manual.find(" @", start + name.size() + 2);
    return manual.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// The two patterns are searched for separately, so the wordings may differ. section must equal the
// heading as manualText joins it.
struct Fact {
    const char* what;
    const char* section;  // of the manual page
    const char* manual;   // what that section says (a regular expression)
    const char* readme;   // what the README says
};

// GoogleTest finds this by the argument's type, so it has to stay in Fact's namespace; a failure
// then shows the claim and not the struct's bytes.
void PrintTo(const Fact& fact, std::ostream* os) { *os << fact.what; }

// Parentheses and bars that belong to the text are escaped. [^@]* passes over words without
// crossing a section mark, [^.]* stays within a sentence, and [^\n]* stays within one row of a
// README table.
const Fact kFacts[] = {
    {"exit 0 when the player quits", "EXIT STATUS", R"(0 The player quit with Escape or closed the window)",
     R"(exits with 0 when the player quits \(Escape or closing the window\))"},
    {"exit 1 when no folder holds the data", "EXIT STATUS",
     R"(1 The game's data was not found in any of the folders it looks in)",
     R"(If none holds it, it names every folder it tried and exits with code 1)"},
    {"exit 1 without a window", "EXIT STATUS", R"(1 [^@]*or no window could be opened\. 2)",
     R"(with 1 when no folder holds the data or no window can be opened)"},
    {"exit 2 when the --data folder lacks the data", "EXIT STATUS",
     R"(2 [^@]*the folder given with --data does not hold the game's data)",
     R"(A folder named with --data is the only one tried: when it does not hold the data, the game says what is missing there and exits with code 2)"},
    {"exit 2 for a refused replay or an unwritable record or trace", "EXIT STATUS",
     R"(2 [^@]*the --replay file was refused; or the --record or --trace file cannot be written)",
     R"(with 2 when [^.]*a --replay file is refused, or the --record or --trace file cannot be written)"},
    {"the data files' contents play no part in a replay", "OPTIONS",
     R"(--replay file [^@]*The data files' contents play no part)",
     R"(the data files' contents play no part, so a replay keeps playing when sounds, music or colours change)"},
    {"a format 1 replay needs its very data files", "OPTIONS",
     R"(one of format 1 plays only with the very data files it was recorded with)",
     R"(Format 1 had a data line in its place, a checksum of every data file: such a replay plays only with the very files it was recorded with)"},
    {"a replay of another play checksum is refused", "OPTIONS",
     R"(A replay is refused when its play checksum is not this game's)",
     R"(checksum of what play depends on; others are refused)"},
    {"integer scaling", "DESCRIPTION", R"(integer takes the largest whole factor that fits, with black borders)",
     R"(integer: whole multiples, black borders)"},
    {"fit scaling", "DESCRIPTION", R"(fit makes the picture as large as the screen allows with its 4:3 shape)",
     R"(fit: as large as the screen allows with the 4:3 shape)"},
    {"auto scaling, the default", "DESCRIPTION",
     R"(auto, the default, takes a whole factor where one fills at least 75 % of the height, and fits the picture otherwise)",
     R"(\| scale_mode \| auto \| [^\n]*auto: integer where a whole scale fills at least 75 % of the height, else fit)"},
};

class ManualPage : public ::testing::TestWithParam<Fact> {};

TEST_P(ManualPage, TellsWhatTheReadmeTells) {
    static const std::string manual = manualText(readSource("packaging/orq.6.in"));
    // Code marks go first, then line ends become spaces, except in front of a blank line or a line
    // that starts with a bar. Wrapped sentences are joined this way while table rows stay apart,
    // which the scale_mode pattern relies on.
    static const std::string readme =
        std::regex_replace(std::regex_replace(readSource("README.md"), std::regex("`"), ""),
                           std::regex(R"([ \t]*\n[ \t]*(?=[^\s|]))"), " ");
    const Fact& fact = GetParam();
    const std::string said = section(manual, fact.section);
    ASSERT_FALSE(said.empty()) << "the manual page has no section " << fact.section;
    EXPECT_TRUE(std::regex_search(said, std::regex(fact.manual))) << fact.section << ": " << said;
    EXPECT_TRUE(std::regex_search(readme, std::regex(fact.readme))) << "README.md does not say: " << fact.readme;
}

// Each row of kFacts becomes a test of its own, so a new fact needs just a new row.
INSTANTIATE_TEST_SUITE_P(Facts, ManualPage, ::testing::ValuesIn(kFacts));

}  // namespace
