#include "host/options.h"

#include <cmath>

const char kHelp[] = R"(Usage: hvopc-host CONFIG [--seconds N] [--write ID=VALUE]...

Runs the acquisition plug-in on the TOML file CONFIG, and prints every value that it
delivers to standard output as CSV: time,id,name,value. Messages go to standard error.

  --seconds N       stop after N seconds; otherwise Ctrl-C or a closed pipe stops it
  --write ID=VALUE  write a number (for a Bool: 0, 1, false or true) to the value with
                    that id, before the first read
  --help            show this text

A group first writes and reads one period after the start, so a shorter run does neither.

Rows wait in memory for a slow reader; at 32 MiB the run stops, and they are written.
A second Ctrl-C, a second or more after the first, ends a host that is stuck.

Exit status: 0 only if the recording is whole and no write was refused: every active value
arrived, none fell silent for more than a second plus three of its periods, the output kept
up, and no error was traced. 2 for bad arguments. Otherwise 1, also if no value is active.
)";

namespace {

double ParseSeconds(const std::string& text) {
    const std::optional<double> seconds = ParseNumber<double>(text);
    if (!seconds || !std::isfinite(*seconds) || *seconds <= 0)
        throw UsageError("--seconds needs a positive number, not \"" + text + '"');
    return *seconds;
}

Options::Write ParseWrite(const std::string& text) {
    const size_t equals = text.find('=');
    const std::optional<uint32_t> id = ParseNumber<uint32_t>(text.substr(0, equals));
    if (!id || equals == text.npos)
        throw UsageError("--write needs ID=VALUE, not \"" + text + '"');
    return {*id, text.substr(equals + 1)};
}

}  // namespace

Options ParseOptions(const std::vector<std::string>& arguments) {
    Options options;
    for (auto next = arguments.begin(); next != arguments.end();) {
        const std::string& argument = *next++;
        const auto operand = [&]() -> const std::string& {
            if (next == arguments.end())
                throw UsageError(argument + " needs a value");
            return *next++;
        };
        if (argument == "--help")
            options.help = true;
        else if (argument == "--seconds")
            options.seconds = ParseSeconds(operand());
        else if (argument == "--write")
            options.writes.push_back(ParseWrite(operand()));
        else if (argument.starts_with('-') || !options.configuration.empty())
            throw UsageError("unexpected argument \"" + argument + '"');
        else
            options.configuration = argument;
    }
    if (!options.help && options.configuration.empty())
        throw UsageError("no configuration file was named");
    return options;
}
