/*
 * Assembles the help and version texts as strings and prints nothing itself. The flags, scenes and
 * script commands come from the tables the rest of the program supplies, so a new entry shows up
 * here without a change; the exit codes are written out by hand. AppendWrapped lays out the flag
 * help and the scene lists.
 */
#include "app/Usage.h"

#include "app/CommandLine.h"
#include "app/Script.h"
#include "game/content/GameScenes.h"

#include <algorithm>

namespace {

constexpr std::size_t kWidth = 100;  // characters a line of help text takes at most

// `text` in words, each line after `indent` spaces, none longer than kWidth.
void AppendWrapped(std::string& out, std::string_view text, std::size_t indent) {
    // Nothing is padded before the first line: it is counted as starting at `indent`, which the
    // flag loop below has already padded to.
    std::size_t column = indent;
    bool first = true;
    while (!text.empty()) {
        const std::size_t space = text.find(' ');
        const std::string_view word = text.substr(0, space);
        text.remove_prefix(space == std::string_view::npos ? text.size() : space + 1);
        // The 1 is the space before the word: from column 95 a word of 4 ends at 100 and stays,
        // one of 5 would reach 101 and moves down.
        if (!first && column + 1 + word.size() > kWidth) {
            out += '\n';
            out.append(indent, ' ');
            column = indent;
            // Keeps the joining space from being added after the indent of the new line.
            first = true;
        }
        if (!first) {
            out += ' ';
            ++column;
        }
        out += word;
        column += word.size();
        first = false;
    }
    out += '\n';
}

}  // namespace

std::string UsageText() {
    std::string out = "usage: zorbavel [FLAG]...\n\n"
                      "Zorbavel, the endless runner: a portrait window by default, or a headless run for tests and tools.\n\n"
                      "Flags:\n";
    for (const CommandLineFlag& flag : CommandLineFlags()) {
        std::string head = "  " + std::string(flag.name);
        if (!flag.value.empty()) head += " " + std::string(flag.value);
        out += head;
        constexpr std::size_t kHelpColumn = 26;
        // At least two spaces part a flag from its help. A head of 24 characters just fits before
        // column 26; one of 25 sends the help to the next line.
        if (head.size() + 2 > kHelpColumn) {
            out += '\n';
            out.append(kHelpColumn, ' ');
        } else {
            out.append(kHelpColumn - head.size(), ' ');
        }
        AppendWrapped(out, flag.help, kHelpColumn);
    }
    std::string game = "  the game's:", tools = "  test and tool scenes, on saved progress in memory unless --data-dir names a folder:";
    // Sorts each scene into one of the two lists by whether it works on the player's progress. The
    // names are joined by single spaces, where AppendWrapped can break the line.
    for (const GameScene& scene : GameScenes()) (scene.playerProgress ? game : tools) += std::string(" ") + scene.name;
    out += "\nScenes for --scene:\n";
    // The two spaces that open the text survive as empty words, so the heading starts at column 2
    // and the lines after it at 4.
    AppendWrapped(out, game, 4);
    AppendWrapped(out, tools, 4);
    out += "\nScript commands (--script), one a line, '#' starts a comment:\n";
    out += ScriptCommandsUsage();
    out += "\nExit codes:\n"
           "  0  the run ended as asked\n"
           "  1  the run failed: unusable start-up data, or a picture or the report not written\n"
           "  2  bad arguments, refused before the run starts (an unknown name lists the valid ones)\n"
           "  3  a window was asked for where there is no display (use --headless, or SDL_VIDEODRIVER=offscreen\n"
           "     for an invisible window)\n";
    return out;
}

// ZV_VERSION is defined outside this code and must be text that can be appended to a std::string.
std::string VersionText() { return std::string("zorbavel ") + ZV_VERSION + "\n"; }
