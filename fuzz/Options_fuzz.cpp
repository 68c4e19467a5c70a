// The program's options: the arguments are the input's pieces between zero bytes. A command
// line that is refused says why; one that is taken, written out again option by option, is
// taken again as the very same options.

#include <cstdio>
#include <ctime>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "app/Options.h"
#include "fuzz/FuzzEngine.h"
#include "fuzz/FuzzTarget.h"

namespace nestguard::fuzz {

namespace {

constexpr std::size_t kMaxArguments = 64;

std::vector<std::string> splitArguments(std::string_view input) {
    std::vector<std::string> args;
    while (!input.empty() && args.size() < kMaxArguments) {
        std::size_t end = input.find('\0');
        args.emplace_back(input.substr(0, end));
        input = end == std::string_view::npos ? std::string_view() : input.substr(end + 1);
    }
    return args;
}

// "YYYY-MM-DD HH:MM:SS" with the year in four digits, as --clock reads it (strftime's %Y
// writes the year 226 as "226").
std::string localTime(std::time_t time) {
    std::tm local{};
    localtime_r(&time, &local);
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", local.tm_year + 1900,
                  local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    return text;
}

void addText(std::vector<std::string>& args, const char* name, const std::string& value) {
    if (!value.empty()) {
        args.insert(args.end(), {name, value});
    }
}

void addNumber(std::vector<std::string>& args, const char* name, long value) {
    if (value > 0) {
        args.insert(args.end(), {name, std::to_string(value)});
    }
}

// The command line that asks for `options`, one option at a time.
std::vector<std::string> writeOut(const Options& options) {
    std::vector<std::string> args;
    for (auto [flag, set] : {std::pair{"--help", options.help},
                             {"--headless", options.headless},
                             {"--autoplay", options.autoplay},
                             {"--gallery", options.gallery}}) {
        if (set) {
            args.push_back(flag);
        }
    }
    addNumber(args, "--frames", options.frames);
    addNumber(args, "--at", options.screenshotAt);
    addText(args, "--until", options.until);
    if (options.seed) {
        args.insert(args.end(), {"--seed", std::to_string(*options.seed)});
    }
    if (options.clock) {
        args.insert(args.end(), {"--clock", localTime(*options.clock)});
    }
    if (options.level) {
        args.insert(args.end(), {"--level", std::to_string(*options.level)});
    }
    addText(args, "--profile", options.profile);
    addText(args, "--assets", options.assets);
    addText(args, "--screenshot", options.screenshot);
    addText(args, "--record", options.record);
    addText(args, "--replay", options.replay);
    addText(args, "--script", options.script);
    return args;
}

auto fields(const Options& o) {
    return std::tie(o.help, o.headless, o.frames, o.until, o.seed, o.clock, o.profile, o.assets,
                    o.screenshot, o.screenshotAt, o.level, o.autoplay, o.record, o.replay, o.script,
                    o.gallery);
}

}  // namespace

NG_FUZZ_TARGET(Options) {
    FuzzEngine::get();
    std::string error;
    std::optional<Options> options = parseOptions(splitArguments(asText(data, size)), error);
    if (!options) {
        require(!error.empty(), "a refused command line says why");
        return 0;
    }
    std::string again;
    std::optional<Options> reread = parseOptions(writeOut(*options), again);
    require(reread.has_value(), "options written out are taken again");
    require(fields(*reread) == fields(*options), "options written out read as themselves");
    return 0;
}

}  // namespace nestguard::fuzz
