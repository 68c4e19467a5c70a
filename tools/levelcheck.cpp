// levelcheck: checks a level script file the way the game loads it.
//
//   levelcheck [monster.xml]     (default: assets/monster.xml)
//
// Prints one line per finding ("error: ..." or "warning: ...") and a summary. Exit status 0
// when there is no error, 1 when there is one, 2 when the file cannot be read.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "game/foundation/LevelScriptChecker.h"

int main(int argc, char** argv) {
    std::string path = argc > 1 ? argv[1] : "assets/monster.xml";
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "levelcheck: cannot read %s\n", path.c_str());
        return 2;
    }
    std::stringstream text;
    text << in.rdbuf();

    nestguard::LevelScriptChecker checker;
    int errors = 0;
    int warnings = 0;
    for (const nestguard::LevelScriptChecker::Finding& f : checker.check(text.str())) {
        std::printf("%s: %s: %s\n", path.c_str(), f.isError() ? "error" : "warning",
                    f.text.c_str());
        ++(f.isError() ? errors : warnings);
    }
    std::printf("%s: %d error(s), %d warning(s)\n", path.c_str(), errors, warnings);
    return errors > 0 ? 1 : 0;
}
