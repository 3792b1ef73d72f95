#include "command_line.h"

#include "diagnostics.h"
#include "path_text.h"
#include "wiring_text.h"

#include <filesystem>
#include <map>

namespace romwire::cli {

namespace {

// "remap, wiring, show, detect and probe", the commands in the order that
// --help lists them, joined by `last` before the last one ("and", "or").
std::string CommandList(const CLI::App& program, std::string_view last)
{
    std::vector<std::string> names;
    for (const CLI::App* command : program.get_subcommands({}))
        names.push_back(command->get_name());
    return Enumeration(names, last);
}

// What an option's value is, for "--wiring needs a file name".
std::string ValueKind(const CLI::Option& option)
{
    const std::string type = option.get_type_name();
    if (type == "FILE" || type == "OUTPUT" || type == "INPUT")
        return "a file name";
    if (type == "DIR")
        return "a folder name";
    if (type == "PART")
        return "a part number, such as 27C040";
    if (type == "N")
        return "a number";
    if (type == "PIN=LINE")
        return "PIN=LINE, such as 12=A1";
    if (type == "BYTE")
        return "a byte value, such as 0xFF";
    return "a value";
}

bool IsFlag(const CLI::Option& option) { return option.get_expected_max() == 0; }

bool LooksLikePinAssignment(const std::string& text)
{
    try {
        ParsePinAssignment(text);
        return true;
    } catch (const WiringTextError&) {
        return false;
    }
}

// A word that starts an option, rather than a value such as "-" (standard
// input or output) or "-1" (a number, which the value's own check refuses).
bool StartsOption(const std::string& word)
{
    return word.size() > 1 && word[0] == '-' && !(word[1] >= '0' && word[1] <= '9');
}

const CLI::App* FindCommand(const CLI::App& program, const std::string& name)
{
    for (const CLI::App* command : program.get_subcommands({}))
        if (command->check_name(name))
            return command;
    return nullptr;
}

const CLI::Option* FindOption(const CLI::App& command, const std::string& name)
{
    for (const CLI::Option* option : command.get_options())
        if (!option->get_positional() && option->check_name(name))
            return option;
    return nullptr;
}

const CLI::Option* PositionalOf(const CLI::App& command)
{
    for (const CLI::Option* option : command.get_options())
        if (option->get_positional())
            return option;
    return nullptr;
}

UsageProblem Problem(std::string message, const CLI::App& command) { return {std::move(message), &command}; }

// The arguments of one command, after its name.
std::optional<UsageProblem> CheckCommand(const CLI::App& command, const std::vector<std::string>& args)
{
    std::map<const CLI::Option*, int> given;
    std::vector<std::string> positionals;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& word = args[i];
        if (word == "--") {
            positionals.insert(positionals.end(), args.begin() + std::ptrdiff_t(i) + 1, args.end());
            break;
        }
        if (!StartsOption(word)) {
            positionals.push_back(word);
            continue;
        }
        // "--name=value", "--name value", "-o value", "-ovalue".
        std::string name = word;
        std::optional<std::string> value;
        if (word.starts_with("--")) {
            if (const std::size_t equals = word.find('='); equals != std::string::npos) {
                name = word.substr(0, equals);
                value = word.substr(equals + 1);
            }
        } else if (word.size() > 2) {
            name = word.substr(0, 2);
            value = word.substr(word[2] == '=' ? 3 : 2);
        }
        const CLI::Option* option = FindOption(command, name);
        if (option == nullptr)
            return Problem(Quoted(name) + " is not an option of " + command.get_name(), command);
        if (IsFlag(*option)) {
            if (value)
                return Problem(name + " takes no value", command);
        } else {
            if (!value && i + 1 < args.size() && !StartsOption(args[i + 1]))
                value = args[++i];
            if (!value)
                return Problem(name + " needs " + ValueKind(*option), command);
            if (value->empty())
                return Problem(name + " needs " + ValueKind(*option) + ", not an empty text", command);
        }
        if (++given[option] > 1 && option->get_multi_option_policy() != CLI::MultiOptionPolicy::TakeAll)
            return Problem(name + " is given more than once", command);
    }

    const CLI::Option* positional = PositionalOf(command);
    for (const std::string& word : positionals) {
        // A pin wired with --pin and then, by mistake, a second pin without it.
        const bool pinAssignment = LooksLikePinAssignment(word);
        if (positional == nullptr)
            return Problem(Quoted(word) + " is not expected here"
                               + (pinAssignment ? "; did you mean --pin " + word + "?"
                                                : ": " + command.get_name() + " takes its files from its options"),
                           command);
        if (word.empty())
            return Problem(positional->get_name(true) + " needs a file name, not an empty text", command);
        std::error_code error;
        if (pinAssignment && !std::filesystem::exists(PathFromUtf8(word), error))
            return Problem(Quoted(word) + " is no file; did you mean --pin " + word + "?", command);
    }
    for (const CLI::Option* option : command.get_options()) {
        const bool missing = option->get_positional() ? positionals.empty() : given[option] == 0;
        if (option->get_required() && missing)
            return Problem((option->get_positional() ? option->get_name(true) : option->get_name()) + " is required", command);
    }
    return std::nullopt;
}

} // namespace

std::optional<UsageProblem> CheckArguments(const CLI::App& program, const std::vector<std::string>& args)
{
    for (const std::string& word : args) {
        if (word == "--")
            break;
        if (word == "-h" || word == "--help")
            return std::nullopt;
    }
    if (args.empty())
        return UsageProblem{"a command is required: " + CommandList(program, "or")};
    if (args[0] == "--version")
        return std::nullopt;
    const CLI::App* command = FindCommand(program, args[0]);
    if (command == nullptr)
        return UsageProblem{Quoted(args[0]) + " is not a command; the commands are " + CommandList(program, "and")};
    return CheckCommand(*command, std::vector<std::string>(args.begin() + 1, args.end()));
}

} // namespace romwire::cli
