// SPDX-License-Identifier: GPL-3.0-or-later
#include "wiring_report.h"

#include "wiring_problem_text.h"
#include "wiring_rules.h"

namespace romwire::cli {

// Turns the findings of WiringErrors and OneToOneProblems into lines ready to print. It runs in
// two stages: errors end the check at once, and only a wiring without them is tested for being
// one-to-one. The rule then decides whether those problems stop the command or only warn.
WiringReport CheckWiringFor(const Wiring& wiring, const ChipPinout& chip, std::string_view chipName,
                            const std::string& subject, OneToOneRule rule)
{
    WiringReport report;
    for (const WiringError& error : WiringErrors(wiring, chip))
        report.Errors.push_back(subject + WiringErrorTextFor(error, chipName));
    if (!report.Errors.empty())
        return report;

    const std::vector<OneToOneProblem> problems = OneToOneProblems(wiring, chip);
    if (problems.empty())
        return report;
    const std::string_view name = chipName.empty() ? PinoutName(chip) : chipName;
    // Depends on the pinout's own name, not on chipName: a pinout without a name gets the image
    // wording even if the caller passed one.
    const std::string where = PinoutName(chip).empty() ? std::string("for an image of no chip's size")
                                                       : "on the " + std::string(name);
    // Heading and details must go to the same list; the switch below only picks the heading's
    // words.
    std::vector<std::string>& lines = rule == OneToOneRule::Warn ? report.Warnings : report.Errors;
    switch (rule) {
    case OneToOneRule::Warn:
        lines.push_back(subject + "the wiring is not one-to-one " + where
                        + ", so the output loses bytes or bits (--strict refuses such a wiring):");
        break;
    case OneToOneRule::Refuse:
        lines.push_back(subject + "the wiring is not one-to-one " + where + ", which --strict refuses:");
        break;
    case OneToOneRule::NeedForInverse:
        lines.push_back(subject + "--inverse needs a one-to-one wiring, and this one is not one-to-one " + where
                        + ":");
        break;
    }
    // Indented under the heading, one line each: two problems add three lines in all.
    for (const OneToOneProblem& problem : problems)
        lines.push_back(subject + "  " + OneToOneProblemText(problem));
    return report;
}

} // namespace romwire::cli
