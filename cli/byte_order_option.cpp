// SPDX-License-Identifier: GPL-3.0-or-later
#include "byte_order_option.h"

#include "diagnostics.h"

namespace romwire::cli {

// Keeps the option's raw text and turns it into a byte order only when asked. The parser fills
// text_ while it parses, so the queries have an answer only after that, and the object must
// outlive the parse because the option is bound to the member.
void ByteOrderOption::AddTo(CLI::App& command, const std::string& name, const std::string& help)
{
    name_ = name;
    command.add_option(name, text_, help)
        ->type_name("big|little")
        ->check(
            [](const std::string& text) {
                return text == "big" || text == "little" ? std::string()
                                                         : "expected big or little, found " + Quoted(text);
            },
            "");
}

std::optional<ByteOrder> ByteOrderOption::Order() const
{
    if (text_.empty())
        return std::nullopt;
    // Empty text is handled above and the check in AddTo refuses other words, so what is not "big"
    // can only be "little".
    return text_ == "big" ? ByteOrder::Big : ByteOrder::Little;
}

ByteOrder ByteOrderOption::Required() const
{
    if (const std::optional<ByteOrder> order = Order())
        return *order;
    throw Failure(name_ + " is required: big (the first byte of each pair is D15-D8) or little (the first is D7-D0)",
                  ExitUsage);
}

} // namespace romwire::cli
