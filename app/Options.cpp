/*
 * Turns the command line into an Options value, or into a one-line error. parseOptions looks an
 * argument up in the table of flags, then in the table of options with a value, whose readers
 * check the text and store it; --level-map is handled apart because it takes two values. Once the
 * arguments are read, checkCombination applies the rules between options and fills in values that
 * follow from others. A failure at any step gives up the whole Options, so a half-filled one does
 * not reach the caller.
 */
#include "app/Options.h"

#include <charconv>
#include <functional>
#include <map>
#include <string_view>

#include "app/EventNames.h"
#include "engine/base/Clock.h"
#include "game/battle/SpeedButton.h"
#include "game/foundation/LevelScriptChecker.h"
#include "game/shell/LoadingScene.h"

namespace nestguard {

namespace {

// The whole text must be the number: "12x" stops before the end, and a leading blank, a plus sign
// or a value too large for Number fails in from_chars. Negative numbers pass, so callers that need
// a range check it themselves.
template <typename Number>
std::optional<Number> parseNumber(const std::string& text) {
    Number value{};
    const char* end = text.data() + text.size();
    auto [stop, failure] = std::from_chars(text.data(), end, value);
    if (failure != std::errc() || stop != end || text.empty()) {
        return std::nullopt;
    }
    return value;
}

// Reads one option's value into `options`; false (with `error` set) when it is not valid.
using ValueReader = std::function<bool(Options&, const std::string&, std::string&)>;

// Builds a reader for one numeric field; Number follows from the member pointer, so the table need
// not name it. Zero is refused because in `frames` and `screenshotAt` it stands for an option that
// was not given. `name` is kept as a pointer and must live as long as the reader, as a string
// literal does.
template <typename Number>
ValueReader positive(Number Options::*field, const char* name) {
    return [field, name](Options& options, const std::string& text, std::string& error) {
        std::optional<Number> value = parseNumber<Number>(text);
        if (!value || *value < 1) {
            error = std::string(name) + " wants a whole number of at least 1, not \"" + text + "\"";
            return false;
        }
        options.*field = *value;
        return true;
    };
}

// An empty value is refused because the text fields use it to mean that the option was not given;
// checkCombination relies on that.
ValueReader text(std::string Options::*field, const char* name) {
    return [field, name](Options& options, const std::string& value, std::string& error) {
        if (value.empty()) {
            error = std::string(name) + " wants a non-empty value";
            return false;
        }
        options.*field = value;
        return true;
    };
}

// Any whole number that fits a long is taken, negative ones included. The field is an optional, so
// a seed of 0 differs from no seed.
bool readSeed(Options& options, const std::string& text, std::string& error) {
    options.seed = parseNumber<long>(text);
    if (!options.seed) {
        error = "--seed wants a whole number, not \"" + text + "\"";
    }
    return options.seed.has_value();
}

// The optional that parseLocal returns goes straight into the field, and its being empty is the
// sign of failure.
bool readClock(Options& options, const std::string& text, std::string& error) {
    options.clock = ng::Clock::parseLocal(text);
    if (!options.clock) {
        error = "--clock wants a local time as \"YYYY-MM-DD HH:MM:SS\", not \"" + text + "\"";
    }
    return options.clock.has_value();
}

bool readLanguage(Options& options, const std::string& text, std::string& error) {
    if (text == "zh") {
        options.language = Language::Chinese;
    } else if (text == "en") {
        options.language = Language::English;
    } else {
        error = "--language wants zh or en, not \"" + text + "\"";
        return false;
    }
    return true;
}

bool readLevel(Options& options, const std::string& text, std::string& error) {
    std::optional<int> level = parseNumber<int>(text);
    // Level 0 is a valid choice, so presence is told by the optional and not by the number. The
    // message spells the range out by hand: a change to isLaunchLevel has to be repeated there and
    // in optionsUsage.
    if (!level || !LoadingScene::isLaunchLevel(*level)) {
        error = "--level wants 0 (endless), 1 to 60 or 500 (the prologue), not \"" + text + "\"";
        return false;
    }
    options.level = level;
    return true;
}

bool readSpeed(Options& options, const std::string& text, std::string& error) {
    std::optional<int> speed = parseNumber<int>(text);
    // The upper limit comes from the button, but the message and the usage text name the speeds
    // themselves and must be kept in step with it.
    if (!speed || *speed < 1 || *speed > SpeedButton::kFastest) {
        error = "--speed wants 1 or 2, not \"" + text + "\"";
        return false;
    }
    options.speed = speed;
    return true;
}

bool readCampaignTo(Options& options, const std::string& text, std::string& error) {
    std::optional<int> level = parseNumber<int>(text);
    // Narrower than readLevel: 0 is refused here, as the value is the last level to win, counted
    // from 1.
    if (!level || *level < 1 || *level > LevelScriptChecker::kLastLevel) {
        error = "--campaign-player wants the last level to win, 1 to 60, not \"" + text + "\"";
        return false;
    }
    options.campaignTo = level;
    return true;
}

// --level-map N FILE: the only option with two values.
bool readLevelMap(Options& options, const std::string& level, const std::string& file,
                  std::string& error) {
    std::optional<int> number = parseNumber<int>(level);
    if (!number || !LoadingScene::isLaunchLevel(*number)) {
        error =
            "--level-map wants 0 (endless), 1 to 60 or 500 (the prologue), not \"" + level + "\"";
        return false;
    }
    if (file.empty()) {
        error = "--level-map wants a PNG file after the level";
        return false;
    }
    // The file waits in its own field; checkCombination moves it to `screenshot` after it has made
    // sure that --screenshot was not given too.
    options.levelMap = number;
    options.levelMapFile = file;
    return true;
}

// The names separated by commas, after `indent`; with a `width`, broken into lines of at most
// that many characters, each after `indent`.
std::string eventNameList(std::size_t width = 0, const std::string& indent = "") {
    std::string list = indent;
    std::size_t lineLength = indent.size();
    for (std::size_t i = 0; i < kEventNames.size(); ++i) {
        std::string word(kEventNames[i]);
        // The comma is part of the word, so it counts towards the width and cannot start a line.
        word += i + 1 < kEventNames.size() ? "," : "";
        // The 1 is the space before the word. With a width of 80 and 70 characters on the line, a
        // word of 9 still fits (70 + 1 + 9 = 80) and one of 10 starts a new line. The first name
        // stays on the first line however long it is.
        if (i > 0 && width > 0 && lineLength + 1 + word.size() > width) {
            list += "\n" + indent;
            lineLength = indent.size();
        } else if (i > 0) {
            list += " ";
            ++lineLength;
        }
        list += word;
        lineLength += word.size();
    }
    return list;
}

bool readUntil(Options& options, const std::string& text, std::string& error) {
    // The message lists the accepted names on a single line, as eventNameList breaks lines only
    // when given a width.
    if (!isEventName(text)) {
        error = "--until wants an event name (" + eventNameList() + "), not \"" + text + "\"";
        return false;
    }
    options.until = text;
    return true;
}

// Flags take no value and can only switch a field on, so repeating one changes nothing. The table
// is built on the first call and lives until the program ends, which keeps the returned reference
// and its iterators valid.
const std::map<std::string, bool Options::*>& flags() {
    static const std::map<std::string, bool Options::*> table = {
        {"--help", &Options::help},         {"-h", &Options::help},
        {"--headless", &Options::headless}, {"--autoplay", &Options::autoplay},
        {"--gallery", &Options::gallery},   {"--stats", &Options::stats},
        {"--events", &Options::events},
    };
    return table;
}

// An option's name stands twice in the rows made by positive and text: the key is what the command
// line is matched against, the argument is what the error shows. An option given twice keeps its
// last value.
const std::map<std::string, ValueReader>& valued() {
    static const std::map<std::string, ValueReader> table = {
        {"--frames", positive(&Options::frames, "--frames")},
        {"--at", positive(&Options::screenshotAt, "--at")},
        {"--until", readUntil},
        {"--seed", readSeed},
        {"--clock", readClock},
        {"--profile", text(&Options::profile, "--profile")},
        {"--assets", text(&Options::assets, "--assets")},
        {"--screenshot", text(&Options::screenshot, "--screenshot")},
        {"--level", readLevel},
        {"--campaign-player", readCampaignTo},
        {"--speed", readSpeed},
        {"--language", readLanguage},
        {"--record", text(&Options::record, "--record")},
        {"--replay", text(&Options::replay, "--replay")},
        {"--script", text(&Options::script, "--script")},
    };
    return table;
}

// Rules between options, once all are read.
bool checkCombination(Options& options, std::string& error) {
    // This block has to come first: it sets `headless`, `screenshot` and `frames`, which the rules
    // below read. It must also test `frames` and `screenshot` before it overwrites them, or it
    // would refuse its own settings.
    if (options.levelMap) {
        if (options.level || options.campaignTo || options.autoplay || options.gallery ||
            !options.screenshot.empty() || options.frames > 0) {
            error =
                "--level-map draws one picture: not with --level, --campaign-player, "
                "--autoplay, --gallery, --screenshot or --frames";
            return false;
        }
        // The map is drawn as a screenshot of its first frame.
        options.headless = true;
        options.screenshot = options.levelMapFile;
        // With one frame, the default below makes `screenshotAt` 1 as well. An explicit --at 2 is
        // then refused as coming after the last frame.
        options.frames = 1;
    }
    if (options.screenshotAt > 0 && options.screenshot.empty()) {
        error = "--at needs --screenshot";
        return false;
    }
    if (!options.screenshot.empty() && !options.headless) {
        error = "--screenshot needs --headless";
        return false;
    }
    // Without --at the picture is of the last frame: --frames 600 gives 600. With no frame limit
    // the last frame is not known in advance, so frame 1 is taken.
    if (!options.screenshot.empty() && options.screenshotAt == 0) {
        options.screenshotAt = options.frames > 0 ? options.frames : 1;
    }
    // Skipped when `frames` is 0, since the run then has no fixed last frame to compare with.
    if (options.frames > 0 && options.screenshotAt > options.frames) {
        error = "--at " + std::to_string(options.screenshotAt) + " comes after the last frame (" +
                std::to_string(options.frames) + ")";
        return false;
    }
    if (options.campaignTo && (options.autoplay || options.level)) {
        error = "--campaign-player plays the whole game itself: not with --autoplay or --level";
        return false;
    }
    if (!options.record.empty() && !options.replay.empty()) {
        error = "--record and --replay cannot be used together";
        return false;
    }
    // A battle run headless with no other limit ends with the battle: nobody is there to
    // leave the finished field.
    if (options.headless && options.level && options.frames == 0 && options.until.empty() &&
        options.screenshot.empty()) {
        // So "--headless --level 5" stops at the end of that battle, while adding --frames,
        // --until or --screenshot leaves `until` as given. The name is stored directly, without
        // the isEventName check of readUntil, so it must be changed here if the event is renamed.
        options.until = "battle_end";
    }
    return true;
}

}  // namespace

// `error` is written only on failure; on success the caller's string is left as it was.
std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string& error) {
    Options options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--level-map") {
            // Both values must exist: with --level-map at index 0, three arguments are enough (2 <
            // 3) and two are not.
            if (i + 2 >= args.size()) {
                error = "--level-map needs a level and a PNG file";
                return std::nullopt;
            }
            if (!readLevelMap(options, args[i + 1], args[i + 2], error)) {
                return std::nullopt;
            }
            // Skips the two values; the loop's own step then moves past the option name.
            i += 2;
            continue;
        }
        if (auto flag = flags().find(arg); flag != flags().end()) {
            options.*(flag->second) = true;
            continue;
        }
        auto reader = valued().find(arg);
        // Tested before the missing value, so an unknown name at the end of the line is reported
        // as unknown.
        if (reader == valued().end()) {
            error = "unknown option \"" + arg + "\"";
            return std::nullopt;
        }
        if (i + 1 == args.size()) {
            error = arg + " needs a value";
            return std::nullopt;
        }
        // The next argument is the value whatever it looks like, so "--seed -5" reads minus five.
        // The increment keeps the loop from taking it for an option.
        if (!reader->second(options, args[++i], error)) {
            return std::nullopt;
        }
    }
    // Runs after the loop so that the order of the options does not matter. With --help the
    // combination is not checked and the usage can still be shown, but unknown options and bad
    // values have already been refused above.
    if (!options.help && !checkCombination(options, error)) {
        return std::nullopt;
    }
    return options;
}

// The event names are put in at run time from the same list that readUntil shows, indented by 26
// to line up with the column of descriptions. The rest is fixed text: a new option needs a line
// here as well as a row in its table.
std::string optionsUsage() {
    return "usage: nestguard [options]\n"
           "  --headless              no window: fixed 1/60 s frames, JSON event lines on stdout\n"
           "  --events                in a window too: the JSON event lines on stdout\n"
           "  --frames N              stop after N frames\n"
           "  --until EVENT           stop after the first event of that kind, one of\n" +
           eventNameList(80, std::string(26, ' ')) +
           "\n"
           "  --level N               start in battle N: 0 endless, 1 to 60, 500 the prologue\n"
           "                          (headless: ends with the battle unless --frames or\n"
           "                          --until says otherwise)\n"
           "  --autoplay              a bot plays\n"
           "  --campaign-player LAST  a player goes through the whole game from the splash,\n"
           "                          menus and shops included, until level LAST is won\n"
           "                          (exit code 1 when it gives up)\n"
           "  --speed N               every battle starts at x1 or x2 (N 1 or 2), whatever the\n"
           "                          profile holds (the bots play at 1 unless told)\n"
           "  --language L            every text in L (zh or en) for this run, whatever the\n"
           "                          settings or the system say (not stored)\n"
           "  --seed S                fixed random seed\n"
           "  --clock \"YYYY-MM-DD HH:MM:SS\"  fixed local start time\n"
           "  --profile FILE          settings file to use (its folder must exist and be\n"
           "                          writable)\n"
           "  --assets DIR            asset folder (default: found beside the program or in\n"
           "                          its install's share folder)\n"
           "  --screenshot FILE       write a PNG (headless) ...\n"
           "  --at FRAME              ... after this frame (default: the last frame, or 1)\n"
           "  --record FILE           record touches to FILE\n"
           "  --replay FILE           play back touches from FILE\n"
           "  --script FILE           play a touch script: one step a line, \"FRAME tap NAME\",\n"
           "                          \"FRAME touch X Y\" or \"FRAME drag X1 Y1 X2 Y2 FRAMES\"\n"
           "  --gallery               show every monster, egg and shot instead of the game\n"
           "  --level-map N FILE      draw the map of level N (0 endless, 1 to 60, 500) into\n"
           "                          the PNG FILE instead of playing: paths, spawns over time,\n"
           "                          the level checker's warnings\n"
           "  --stats                 on stderr: live engine objects and the time at each scene\n"
           "                          change; at the end the longest frame, start-up time and\n"
           "                          peak memory\n"
           "  --help                  this text\n";
}

}  // namespace nestguard
