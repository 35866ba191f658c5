#include "tools/score-server/ServerLog.h"

#include <stdio.h>
#include <string>

namespace scoreserver {

LogLine StandardErrorLog() {
    return [](std::string_view line) {
        // One write per line, so lines from several threads do not interleave.
        std::string text = "score-server: ";
        text.append(line);
        text += '\n';
        fwrite(text.data(), 1, text.size(), stderr);
    };
}

}  // namespace scoreserver
