// SPDX-License-Identifier: GPL-3.0-or-later
#include "program.h"

#include "chip_option.h"
#include "command.h"
#include "command_line.h"
#include "diagnostics.h"
#include "help_formatter.h"
#include "licence_notice.h"

#include <CLI/CLI.hpp>

#include <array>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <vector>

namespace romwire::cli {

namespace {

struct CommandEntry {
    std::string_view Name; // as its Add function names it
    AddCommand Add;
};

// The commands, in the order that --help lists them.
constexpr std::array<CommandEntry, 8> Commands = {{{"remap", AddRemapCommand},
                                                   {"wiring", AddWiringCommand},
                                                   {"show", AddShowCommand},
                                                   {"detect", AddDetectCommand},
                                                   {"probe", AddProbeCommand},
                                                   {"split", AddSplitCommand},
                                                   {"merge", AddMergeCommand},
                                                   {"sum", AddSumCommand}}};

// The commands that the parser needs for `words`: only the one that they
// start with, as building the others' options costs more than the parse;
// all of them for the program's own help, or for a word that names none.
std::vector<AddCommand> CommandsFor(const std::vector<std::string>& words)
{
    std::vector<AddCommand> all;
    for (const CommandEntry& command : Commands) {
        if (!words.empty() && words.front() == command.Name)
            return {command.Add};
        all.push_back(command.Add);
    }
    return all;
}

// "run 'romwire-cli remap --help' for the options", for the command given.
std::string HelpHint(const CLI::App* command)
{
    std::string help = "run '";
    help += ProgramName;
    if (command != nullptr) {
        help += ' ';
        help += command->get_name();
    }
    return help + " --help' for the options";
}

int UsageError(const std::string& message, const CLI::App* command)
{
    PrintMessage(message + "\n" + HelpHint(command));
    return ExitUsage;
}

} // namespace

int Run(std::vector<std::string> arguments)
{
    CLI::App program("Remaps ROM images for 8-bit EPROMs from the 2716 to the 27C080, in 24-, 28- and 32-pin "
                     "packages, on boards whose address and data lines reach the chip's pins in another order.",
                     std::string(ProgramName));
    program.formatter(std::make_shared<HelpFormatter>());
    program.set_version_flag("--version", std::string(ProgramName) + " " + ROMWIRE_VERSION + "\n" + LicenceNotice);
    program.require_subcommand(1);
    program.footer("A PART is " + PartNumbersText()
                   + ", or a 27C name of the same pinout, such as 27C256. Run 'romwire-cli COMMAND --help' for the "
                     "options of a command.");

    const std::vector<std::string> words(arguments.begin() + std::min<std::ptrdiff_t>(std::ssize(arguments), 1),
                                         arguments.end());
    std::vector<Command> commands;
    for (AddCommand add : CommandsFor(words)) {
        commands.push_back(add(program));
        commands.back().Parser->group("Commands");
    }

    AddUsageChecks(program, words);
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    try {
        program.parse(static_cast<int>(arguments.size()), argv.data());
    } catch (const CLI::ParseError& error) {
        // Help and --version go to stdout with status 0.
        if (error.get_exit_code() == 0)
            return program.exit(error);
        return UsageError(UsageMessage(program, error, words), ChosenCommand(program));
    } catch (const Failure& failure) {
        // The words' own checks; --help among the words still shows the help.
        if (HelpAsked(program))
            return program.exit(CLI::CallForHelp());
        return UsageError(failure.what(), ChosenCommand(program));
    }

    try {
        for (const Command& command : commands)
            if (command.Parser->parsed())
                command.Run();
        return ExitSuccess;
    } catch (const Failure& failure) {
        if (failure.Status() == ExitUsage)
            return UsageError(failure.what(), ChosenCommand(program));
        PrintMessage(failure.what());
        return failure.Status();
    } catch (const std::bad_alloc&) {
        PrintMessage("there is not enough memory");
        return ExitFailure;
    } catch (const std::exception& error) {
        // A fault of the program, not of the user's input; still no crash.
        PrintMessage(std::string("internal error: ") + error.what());
        return ExitFailure;
    }
}

} // namespace romwire::cli
