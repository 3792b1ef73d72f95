/*
 * Declares the options of the remap command and turns them into a RemapRequest. AddRemapCommand
 * ties the parser to a shared set of options, and the function it hands back gives them to Remap
 * after the parse. Remap refuses contradictory options first, then lets PlanRemap read and check
 * every image before RunRemapJob writes the first one. Outputs are written one after another, so a
 * failure midway leaves the earlier ones in place, and the message counts them.
 */
#include "command.h"
#include "diagnostics.h"
#include "remap_jobs.h"
#include "standard_streams.h"
#include "wiring_options.h"

#include <algorithm>

#include <memory>

namespace romwire::cli {

namespace {

// An empty Output or OutputDir means that the option was not given.
struct RemapOptions {
    WiringOptions Wiring;
    std::string Output;
    std::string OutputDir;
    std::vector<std::string> Inputs;
    bool Inverse = false;
    bool Strict = false;
    bool AnySize = false;
};

void Remap(const RemapOptions& options)
{
    // The two tests are equal when neither option is given and when both are; "not both" is added
    // only in the second case.
    if (options.Output.empty() == options.OutputDir.empty())
        throw Failure(std::string("give either -o OUTPUT for one image or --output-dir DIR for several")
                          + (options.Output.empty() ? "" : ", not both"),
                      ExitUsage);
    if (!options.Output.empty() && options.Inputs.size() != 1)
        throw Failure("-o names one output, but " + std::to_string(options.Inputs.size())
                          + " inputs are given; use --output-dir DIR for several",
                      ExitUsage);
    // The wiring file counts too: "-" as an INPUT and again as the wiring file makes 2, and the
    // second reader would find the stream already used up.
    const auto fromStandardInput = std::count_if(options.Inputs.begin(), options.Inputs.end(),
                                                 [](const std::string& input) { return IsStandardStream(input); })
                                 + (IsStandardStream(options.Wiring.File()) ? 1 : 0);
    if (fromStandardInput > 1)
        throw Failure("standard input can be read once only, but \"-\" is given for it more than once", ExitUsage);

    RemapRequest request;
    request.Inputs.assign(options.Inputs.begin(), options.Inputs.end());
    // Just one of the two optionals gets a value, and PlanRemap tells the modes apart by which one
    // it is.
    if (!options.Output.empty())
        request.Output = options.Output;
    else
        request.OutputDir = options.OutputDir;
    request.WiringFile = options.Wiring.File();
    request.Stated = options.Wiring.Resolve();
    request.Inverse = options.Inverse;
    request.Strict = options.Strict;
    request.AnySize = options.AnySize;

    const std::vector<RemapJob> jobs = PlanRemap(request);
    for (std::size_t done = 0; done < jobs.size(); ++done) {
        try {
            RunRemapJob(jobs[done]);
        } catch (const Failure& failure) {
            // Jobs run in order and stop at the first failure, so `done` is also the number of
            // outputs already written: a failure at index 2 reports "the 2 outputs before it were
            // written".
            if (done == 0)
                throw Failure(std::string(failure.what()) + "\nnothing was written");
            const std::string before =
                done == 1 ? std::string("the output before it was") : "the " + std::to_string(done) + " outputs before it were";
            throw Failure(std::string(failure.what()) + "\nnothing was written for " + InputName(jobs[done].Input)
                          + ", but " + before + " written");
        }
    }
}

} // namespace

Command AddRemapCommand(CLI::App& program)
{
    // The parser's options refer to these fields after this function has returned, so the returned
    // lambda shares ownership to keep them alive.
    auto options = std::make_shared<RemapOptions>();
    CLI::App* parser = program.add_subcommand(
        "remap", "Write the image to burn into the board's chip, or with --inverse the image the CPU sees");
    parser->footer("The chip comes from each image's size: 131072 bytes 27C010, 262144 27C020, 524288 27C040, "
                   "1048576 27C080. Pins not given keep their native line.");
    options->Wiring.AddTo(*parser);
    parser->add_option("-o,--output", options->Output, "Output image, for one INPUT; - writes standard output")
        ->type_name("OUTPUT");
    parser->add_option("--output-dir", options->OutputDir,
                       "Folder for the outputs of several INPUTs, each named as its input")
        ->type_name("DIR");
    parser->add_flag("--inverse", options->Inverse,
                     "Undo the wiring: from a dump of the board's chip, write the image the CPU sees; needs a "
                     "one-to-one wiring");
    parser->add_flag("--strict", options->Strict,
                     "Refuse a wiring that is not one-to-one (two pins on one CPU line, or a line on no pin) "
                     "instead of warning");
    parser->add_flag("--any-size", options->AnySize,
                     "Remap an image whose size is no chip's, as the engine does for such sizes");
    parser->add_option("INPUT", options->Inputs, "Input image(s), raw bytes; - reads standard input")
        ->required()
        ->type_name("INPUT");
    return {parser, [options] { Remap(*options); }};
}

} // namespace romwire::cli
