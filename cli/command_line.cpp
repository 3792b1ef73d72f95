// SPDX-License-Identifier: GPL-3.0-or-later
#include "command_line.h"

#include "diagnostics.h"
#include "path_text.h"
#include "wiring_text.h"

#include <algorithm>
#include <filesystem>
#include <optional>

namespace romwire::cli {

namespace {

// For a fault that no check below names.
constexpr const char* Unreadable = "the command line cannot be read as it stands";

// "remap, wiring, show, detect, probe, split, merge and sum", the commands in the order that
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
    // Most words are file names; they are told without an exception.
    if (text.find('=') == std::string::npos)
        return false;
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

// One word that names an option, as CLI11 splits it.
struct Naming {
    std::size_t At = 0;        // its place among the words
    std::string Name;          // as written: "-o" or "--output"
    bool Attached = false;     // the value is in the same word: "--output=x", "-ox"
    bool ValueMissing = false; // nothing follows, or the name of another option
    bool EmptyText = false;    // the value is an empty text: "--output=", "-o ''"
};

// The words before "--" that name `option`, in order.
std::vector<Naming> NamingsOf(const CLI::Option& option, const std::vector<std::string>& words)
{
    std::vector<Naming> namings;
    for (std::size_t i = 0; i < words.size() && words[i] != "--"; ++i) {
        Naming naming;
        naming.At = i;
        std::string value;
        if (CLI::detail::split_long(words[i], naming.Name, value)) {
            naming.Name.insert(0, "--");
            naming.Attached = words[i].find('=') != std::string::npos;
        } else if (StartsOption(words[i]) && CLI::detail::split_short(words[i], naming.Name, value)) {
            naming.Name.insert(0, "-");
            naming.Attached = !value.empty();
            if (value.starts_with('='))
                value.erase(0, 1);
        } else {
            continue;
        }
        if (!option.check_name(naming.Name))
            continue;
        const bool last = i + 1 == words.size();
        const std::string next = naming.Attached || last ? value : words[i + 1];
        naming.ValueMissing = !naming.Attached && (last || StartsOption(next));
        naming.EmptyText = next.empty() && (naming.Attached || !last);
        namings.push_back(std::move(naming));
    }
    return namings;
}

// A problem with the words, and the place of the word it is about.
using WordProblem = std::pair<std::size_t, std::string>;

// The first word that `command` could not place, which CLI11 keeps with the
// command or, after "--", with the program: an option that the command does
// not have, or an argument where it takes none.
std::optional<WordProblem> UnexpectedWord(const CLI::App& program, const CLI::App& command,
                                          const std::vector<std::string>& words)
{
    std::vector<std::string> left = command.remaining();
    for (const std::string& word : program.remaining())
        left.push_back(word);
    std::erase(left, "--");
    if (left.empty())
        return std::nullopt;
    const std::string& word = left.front();
    const auto at = std::size_t(std::find(words.begin(), words.end(), word) - words.begin());
    std::string name;
    std::string value;
    if (CLI::detail::split_long(word, name, value))
        return WordProblem{at, Quoted("--" + name) + " is not an option of " + command.get_name()};
    if (StartsOption(word) && CLI::detail::split_short(word, name, value))
        return WordProblem{at, Quoted("-" + name) + " is not an option of " + command.get_name()};
    return WordProblem{at, Quoted(word) + " is not expected here"
                               + (LooksLikePinAssignment(word)
                                      ? "; did you mean --pin " + word + "?"
                                      : ": " + command.get_name() + " takes its files from its options")};
}

// The first of `command`'s options, in the order of the words, that is a
// flag given a value, an option without its value, or an option of one
// value given again.
std::optional<WordProblem> OptionProblem(const CLI::App& command, const std::vector<std::string>& words)
{
    std::optional<WordProblem> first;
    auto note = [&first](std::size_t at, std::string text) {
        if (!first || at < first->first)
            first.emplace(at, std::move(text));
    };
    for (const CLI::Option* option : command.get_options()) {
        if (option->get_positional() || option == command.get_help_ptr())
            continue;
        const std::vector<Naming> namings = NamingsOf(*option, words);
        for (std::size_t k = 0; k < namings.size(); ++k) {
            const Naming& naming = namings[k];
            if (IsFlag(*option) && naming.Attached)
                note(naming.At, naming.Name + " takes no value");
            else if (!IsFlag(*option) && (naming.ValueMissing || naming.EmptyText))
                note(naming.At, naming.Name + " needs " + ValueKind(*option)
                                    + (naming.EmptyText ? ", not an empty text" : ""));
            else if (k > 0 && option->get_multi_option_policy() != CLI::MultiOptionPolicy::TakeAll)
                note(naming.At, naming.Name + " is given more than once");
        }
    }
    return first;
}

// What is wrong with the words that `command` took, if anything: the
// problem of the word that comes first.
std::optional<std::string> WordsProblem(const CLI::App& program, const CLI::App& command,
                                        const std::vector<std::string>& words)
{
    std::optional<WordProblem> unexpected = UnexpectedWord(program, command, words);
    std::optional<WordProblem> option = OptionProblem(command, words);
    if (unexpected && (!option || unexpected->first <= option->first))
        return unexpected->second;
    if (option)
        return option->second;
    return std::nullopt;
}

// CLI11 takes any word as a value, and a flag's "=value" as its own; each
// option given is checked against the words as a whole.
void CheckWords(CLI::Option& option, const CLI::App& program, const CLI::App& command,
                const std::vector<std::string>& words)
{
    option.transform(CLI::Validator(
        [&program, &command, &words](std::string&) {
            if (std::optional<std::string> problem = WordsProblem(program, command, words))
                throw Failure(*problem, ExitUsage);
            return std::string();
        },
        ""));
}

// A pin wired with --pin and then, by mistake, a second pin without it, or
// with --wiring: a PIN=LINE that names no file.
void CheckNotPinAssignment(const std::string& value)
{
    std::error_code error;
    if (LooksLikePinAssignment(value) && !std::filesystem::exists(PathFromUtf8(value), error))
        throw Failure(Quoted(value) + " is no file; did you mean --pin " + value + "?", ExitUsage);
}

// A file named by the command's positional argument.
void CheckFileName(CLI::Option& option)
{
    option.transform(CLI::Validator(
        [&option](std::string& value) {
            if (value.empty())
                throw Failure(option.get_name(true) + " needs a file name, not an empty text", ExitUsage);
            CheckNotPinAssignment(value);
            return std::string();
        },
        ""));
}

} // namespace

void AddUsageChecks(CLI::App& program, const std::vector<std::string>& words)
{
    for (CLI::App* command : program.get_subcommands({}))
        for (CLI::Option* option : command->get_options({})) {
            if (option == command->get_help_ptr())
                continue;
            if (option->get_positional()) {
                CheckFileName(*option);
                continue;
            }
            CheckWords(*option, program, *command, words);
            if (option->check_name("--wiring"))
                option->transform(CLI::Validator(
                    [](std::string& value) {
                        CheckNotPinAssignment(value);
                        return std::string();
                    },
                    ""));
        }
}

const CLI::App* ChosenCommand(const CLI::App& program)
{
    for (const CLI::App* command : program.get_subcommands({}))
        if (command->parsed())
            return command;
    return nullptr;
}

bool HelpAsked(const CLI::App& program)
{
    const CLI::App* command = ChosenCommand(program);
    return program.get_help_ptr()->count() > 0 || (command != nullptr && command->get_help_ptr()->count() > 0);
}

std::string UsageMessage(const CLI::App& program, const CLI::ParseError& error, const std::vector<std::string>& words)
{
    // With --help, only the values' own checks come before the help.
    if (HelpAsked(program))
        return error.get_name() == "ValidationError" ? std::string(error.what()) : std::string(Unreadable);
    const CLI::App* command = ChosenCommand(program);
    if (command == nullptr) {
        const std::vector<std::string> left = program.remaining();
        if (left.empty())
            return "a command is required: " + CommandList(program, "or");
        return Quoted(left.front()) + " is not a command; the commands are " + CommandList(program, "and");
    }
    if (std::optional<std::string> problem = WordsProblem(program, *command, words))
        return *problem;
    for (const CLI::Option* option : command->get_options())
        if (option->get_required() && option->count() == 0)
            return (option->get_positional() ? option->get_name(true) : option->get_name()) + " is required";
    // The values' own checks word their messages themselves; CLI11's other
    // texts are not shown.
    if (error.get_name() == "ValidationError")
        return error.what();
    return Unreadable;
}

} // namespace romwire::cli
