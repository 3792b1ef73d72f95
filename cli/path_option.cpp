// SPDX-License-Identifier: GPL-3.0-or-later
#include "path_option.h"

#include "path_text.h"

namespace romwire::cli {

CLI::Option* AddPathOption(CLI::App& command, const std::string& name, std::filesystem::path& into,
                           const std::string& help)
{
    // The callback keeps a reference to `into`, so the variable must live until parsing is over;
    // an option that is not given leaves it unchanged.
    return command.add_option_function<std::string>(
        name, [&into](const std::string& text) { into = PathFromUtf8(text); }, help);
}

CLI::Option* AddPathOption(CLI::App& command, const std::string& name, std::vector<std::filesystem::path>& into,
                           const std::string& help)
{
    return command.add_option_function<std::vector<std::string>>(
        name,
        [&into](const std::vector<std::string>& texts) {
            // All values arrive in one call, so the list is replaced whole, and defaults already
            // in `into` do not survive.
            into.clear();
            for (const std::string& text : texts)
                into.push_back(PathFromUtf8(text));
        },
        help);
}

} // namespace romwire::cli
