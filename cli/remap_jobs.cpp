/*
 * Turns a remap request into checked jobs, then writes them one at a time. PlanRemap names each
 * output, reads and fills the image, finds its chip, checks the wiring and builds the plan. An
 * image that fails a step leaves an error and the next is still examined, so one run reports the
 * faults of several inputs. Warnings are printed before the errors are thrown together. Finished
 * images wait in memory inside their jobs, and only RunRemapJob writes.
 */
#include "remap_jobs.h"

#include "byte_count.h"
#include "chip_sizes.h"
#include "diagnostics.h"
#include "output_rules.h"
#include "path_text.h"
#include "remap_plan.h"
#include "standard_streams.h"
#include "wiring_report.h"

#include <bit>
#include <map>

namespace romwire::cli {

namespace {

// Only A0..A19 exist, so the addresses of an image past 1 MiB fold.
constexpr std::size_t AddressSpace = std::size_t{1} << AddressLineLimit;


// How many bytes land where a byte of a lower address already went.
std::size_t OverwrittenBytes(const RemapPlan& plan, std::size_t size)
{
    // One flag for each address that exists, not for each byte of the image, as targets stay below
    // AddressSpace however long the image is.
    std::vector<bool> reached(AddressSpace, false);
    std::size_t overwritten = 0;
    for (std::size_t address = 0; address < size; ++address) {
        const std::uint32_t target = plan.TargetOf(address);
        // Counted before the flag is set, so the first byte to reach a target adds 0 and each
        // later one adds 1. With a one-to-one plan, an image 100 bytes over 1 MiB gives 100.
        overwritten += reached[target];
        reached[target] = true;
    }
    return overwritten;
}

// `image` put into the bigger chip: the rest filled with `pad`, or with
// copies of the image.
std::vector<std::uint8_t> Filled(std::vector<std::uint8_t> image, const ChipPinout& chip, std::uint8_t pad, bool repeat)
{
    const std::size_t size = image.size();
    image.resize(std::size_t(chip.Size), pad);
    // With a 32768-byte image in a 131072-byte chip, address 40000 gets the byte at 7232. `size`
    // must not be 0 here, which the caller's power-of-two check ensures.
    if (repeat)
        for (std::size_t at = size; at < image.size(); ++at)
            image[at] = image[at % size];
    return image;
}

} // namespace

// The request must hold an Output or an OutputDir, as one of them is dereferenced without a
// further test.
std::vector<RemapJob> PlanRemap(const RemapRequest& request)
{
    std::vector<std::string> errors;
    std::vector<std::string> warnings;
    // A bad folder would spoil every output, so it ends the plan at once, before any image is
    // read.
    if (request.OutputDir)
        if (std::optional<std::string> problem = OutputFolderProblem(*request.OutputDir))
            throw Failure(NothingWritten(*problem, *request.OutputDir));

    // No output may replace a file that the command reads.
    std::vector<ReadFile> reads;
    // The list is complete before the loop starts, so an output is also checked against inputs
    // that come later.
    for (const std::filesystem::path& input : request.Inputs)
        reads.push_back({input, "input"});
    if (!request.WiringFile.empty())
        reads.push_back({request.WiringFile, "wiring file"});

    std::vector<RemapJob> jobs;
    std::map<std::filesystem::path, std::filesystem::path> inputOfOutput;
    bool rewired = false;
    for (const std::filesystem::path& input : request.Inputs) {
        const std::string subject = InputName(input) + ": ";
        std::filesystem::path output;
        if (request.Output) {
            output = *request.Output;
        } else {
            const std::optional<std::filesystem::path> named =
                IsStandardStream(input) ? std::nullopt : OutputInFolder(*request.OutputDir, input);
            if (!named) {
                errors.push_back(subject + "names no file, so no output can be named after it");
                continue;
            }
            output = *named;
            // "a/x.bin" and "b/x.bin" would share one output name in the folder. emplace keeps the
            // first entry, so `earlier` gives the input that claimed the name; the claim stands
            // even if that input fails a later check. Normalising makes different spellings of one
            // path compare equal.
            const auto [earlier, first] = inputOfOutput.emplace(output.lexically_normal(), input);
            if (!first) {
                errors.push_back(PathToUtf8(earlier->second) + " and " + PathToUtf8(input) + " would both be written to "
                                 + Quoted(output));
                continue;
            }
        }

        std::vector<std::uint8_t> image;
        try {
            image = ReadImageInput(input);
        } catch (const Failure& failure) {
            errors.push_back(failure.what());
            continue;
        }
        if (request.FillTo) {
            const std::size_t size = image.size();
            const std::string chip(PinoutName(*request.FillTo));
            if (size > std::size_t(request.FillTo->Size)) {
                errors.push_back(subject + "the image is " + ByteCount(size) + " long, more than the " + chip
                                 + " holds, so it cannot be filled to it");
                continue;
            }
            // has_single_bit is also false for 0, so an empty image is refused here before Filled
            // could divide by its size.
            if (request.Repeat && !std::has_single_bit(size)) {
                errors.push_back(subject + "--repeat fills the " + chip + " with whole copies of the image, so it "
                                 + "needs an image of a power of two bytes, and this one is " + ByteCount(size) + " long");
                continue;
            }
            image = Filled(std::move(image), *request.FillTo, request.Pad, request.Repeat);
        }
        // Taken again after filling, so the checks below see the chip's full size and not the
        // input's.
        const std::size_t size = image.size();
        const ChipPinout* chip = request.FillTo ? request.FillTo : FindPinoutBySize(std::int64_t(size));
        // Chips are compared by address, so both pointers must come from the same pinout table.
        // This test comes before the one for --any-size, which therefore cannot override a chip
        // that was named.
        if (request.Chip && request.Chip != chip) {
            const std::string name(PinoutName(*request.Chip));
            const bool smaller = size < std::size_t(request.Chip->Size);
            errors.push_back(subject + "the image is " + ByteCount(size) + " long, but the " + name + " holds "
                             + ByteCount(std::size_t(request.Chip->Size))
                             + (smaller ? "; --fill-to " + name + " puts a smaller image into it" : std::string()));
            continue;
        }
        if (chip == nullptr && !request.AnySize) {
            errors.push_back(subject + "the image is " + ByteCount(size) + " long, which is no chip's size ("
                             + ChipSizesText() + "); --any-size remaps it all the same");
            continue;
        }
        // --any-size: the wiring names the pins of no chip in particular.
        const ChipPinout& pinout = chip ? *chip : AnySizePinout;
        if (request.Inverse && size > AddressSpace) {
            errors.push_back(subject + "--inverse cannot undo the remap of an image over " + ByteCount(AddressSpace)
                             + ": only that many addresses exist, so its bytes overwrite each other");
            continue;
        }
        // There is no `continue` here: the wiring is still checked, so that its errors are
        // reported in the same run.
        if (std::optional<std::string> problem = OutputProblem(output, reads))
            errors.push_back(std::move(*problem));

        // --inverse takes precedence over --strict, since undoing a wiring needs it to be
        // one-to-one in any case.
        const OneToOneRule rule = request.Inverse  ? OneToOneRule::NeedForInverse
                                : request.Strict ? OneToOneRule::Refuse
                                                 : OneToOneRule::Warn;
        WiringReport report = CheckWiringFor(request.Stated, pinout, subject, rule);
        warnings.insert(warnings.end(), report.Warnings.begin(), report.Warnings.end());
        errors.insert(errors.end(), report.Errors.begin(), report.Errors.end());
        // InverseWiring below relies on this: a wiring that failed the one-to-one rule must not
        // reach it.
        if (!report.Errors.empty())
            continue;
        const ColumnChoices choices =
            ChoicesOf(request.Inverse ? InverseWiring(request.Stated, pinout) : request.Stated, pinout);
        const RemapPlan plan(choices);
        // On a chip's own size the checks above keep every byte inside the
        // image; on another size only the addresses themselves tell.
        if (plan.FirstAddressOutside(size)) {
            // For example, with A10 and A11 exchanged in a 3000-byte image, the byte at 2047 would
            // go to 3071.
            errors.push_back(subject + "the wiring does not fit this image of " + ByteCount(size)
                             + ": it moves bytes beyond the image's end");
            continue;
        }
        // Only a forward remap gets here with such a size, as --inverse was refused above.
        if (size > AddressSpace)
            warnings.push_back(subject + "only the first " + ByteCount(AddressSpace)
                               + " of addresses exist (A0 to A19), so the bytes from address "
                               + std::to_string(AddressSpace) + " on land on those below them: "
                               + ByteCount(OverwrittenBytes(plan, size)) + " were overwritten");
        rewired = rewired || choices != UnchangedColumns();
        // The output and image are moved out, so neither may be used after this line in the loop.
        jobs.push_back({input, std::move(output), std::move(image), plan});
    }
    // A single rewired image is enough to suppress this warning for the whole command.
    if (!jobs.empty() && !rewired)
        warnings.push_back(std::string("no pin is rewired: every pin keeps its native line, so each output is ")
                           + (request.FillTo ? "its input filled to the " + std::string(PinoutName(*request.FillTo))
                                             : std::string("a copy of its input")));

    if (!warnings.empty())
        PrintWarning(JoinLines(warnings));
    // Jobs that passed are dropped as well: one bad input stops all outputs.
    if (!errors.empty())
        throw Failure(NothingWritten(JoinLines(errors), request.Output ? *request.Output : *request.OutputDir));
    // Every `continue` above left an error, so the jobs now match the inputs one for one and in
    // order.
    return jobs;
}

void RunRemapJob(const RemapJob& job)
{
    // The remapped bytes are complete before WriteOutput is entered, so a failure while remapping
    // cannot touch the output.
    WriteOutput(job.Output, job.Plan.Remap(job.Image));
}

} // namespace romwire::cli
