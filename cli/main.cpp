// romwire-cli: the remap engine from the shell, for many images at once and
// for wirings kept in files.

#include "command.h"
#include "diagnostics.h"

#include <CLI/CLI.hpp>

#include <array>
#include <new>

namespace romwire::cli {

namespace {

// The subcommands, in the order that --help lists them.
constexpr std::array<AddCommand, 5> Commands = {AddRemapCommand, AddWiringCommand, AddShowCommand, AddDetectCommand,
                                                AddProbeCommand};

// "run 'romwire-cli remap --help' for the options", for the command given.
std::string HelpHint(CLI::App& program)
{
    std::string help = "run '";
    help += ProgramName;
    for (const CLI::App* command : program.get_subcommands()) {
        help += ' ';
        help += command->get_name();
    }
    return help + " --help' for the options";
}

// Help and --version go to stdout with status 0; anything else the parser
// rejects is a usage error, told the way every other message is.
int ReportParseError(CLI::App& program, const CLI::ParseError& error)
{
    if (error.get_exit_code() == 0)
        return program.exit(error);
    PrintMessage(std::string(error.what()) + "\n" + HelpHint(program));
    return ExitUsage;
}

int Run(int argc, char** argv)
{
    CLI::App program("Remaps ROM images for 32-pin EPROMs (27C010, 27C020, 27C040, 27C080) on boards whose address "
                     "and data lines reach the chip's pins in another order.",
                     std::string(ProgramName));
    program.set_version_flag("--version", ROMWIRE_VERSION);
    program.require_subcommand(1);
    program.footer("Run 'romwire-cli COMMAND --help' for the options of a command.");

    std::vector<Command> commands;
    for (AddCommand add : Commands)
        commands.push_back(add(program));

    try {
        program.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        return ReportParseError(program, error);
    }

    try {
        for (const Command& command : commands)
            if (command.Parser->parsed())
                command.Run();
        return ExitSuccess;
    } catch (const Failure& failure) {
        PrintMessage(failure.Status() == ExitUsage ? std::string(failure.what()) + "\n" + HelpHint(program)
                                                   : std::string(failure.what()));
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

} // namespace

} // namespace romwire::cli

int main(int argc, char** argv) { return romwire::cli::Run(argc, argv); }
