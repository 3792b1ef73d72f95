#include "remap_jobs.h"

#include "byte_count.h"
#include "chip_sizes.h"
#include "diagnostics.h"
#include "image_file.h"
#include "output_rules.h"
#include "path_text.h"
#include "remap_error.h"
#include "remap_plan.h"
#include "standard_streams.h"
#include "wiring_report.h"

#include <bit>
#include <map>

namespace romwire::cli {

namespace {

// Only A0..A19 exist, so the addresses of an image past 1 MiB fold.
constexpr std::size_t AddressSpace = std::size_t{1} << AddressLineLimit;

std::string DoesNotFit(const RemapJob& job)
{
    return InputName(job.Input) + ": the wiring does not fit this image of " + ByteCount(job.Image.size())
         + ": it moves bytes beyond the image's end";
}

// How many bytes land where a byte of a lower address already went.
std::size_t OverwrittenBytes(const RemapPlan& plan, std::size_t size)
{
    std::vector<bool> reached(AddressSpace, false);
    std::size_t overwritten = 0;
    for (std::size_t address = 0; address < size; ++address) {
        const std::uint32_t target = plan.TargetOf(address);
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
    if (repeat)
        for (std::size_t at = size; at < image.size(); ++at)
            image[at] = image[at % size];
    return image;
}

std::vector<std::uint8_t> ReadInput(const std::filesystem::path& input)
{
    if (IsStandardStream(input)) {
        std::vector<std::uint8_t> bytes = ReadStandardInput(std::size_t(MaxImageSize), "image");
        if (bytes.empty())
            throw Failure("cannot read standard input: it is empty");
        return bytes;
    }
    try {
        return ReadImageFile(input, MaxImageSize);
    } catch (const RemapError& error) {
        throw Failure(FileFailureText(error));
    }
}

} // namespace

std::vector<RemapJob> PlanRemap(const RemapRequest& request)
{
    std::vector<std::string> errors;
    std::vector<std::string> warnings;
    if (request.OutputDir)
        if (std::optional<std::string> problem = OutputFolderProblem(*request.OutputDir))
            throw Failure(*problem + "\nnothing was written");

    // No output may replace a file that the command reads.
    std::vector<ReadFile> reads;
    for (const std::filesystem::path& input : request.Inputs)
        if (!IsStandardStream(input))
            reads.push_back({input, "input"});
    if (!request.WiringFile.empty() && !IsStandardStream(request.WiringFile))
        reads.push_back({request.WiringFile, "wiring file"});

    std::vector<RemapJob> jobs;
    std::map<std::filesystem::path, std::filesystem::path> inputOfOutput;
    for (const std::filesystem::path& input : request.Inputs) {
        RemapJob job;
        job.Input = input;
        const std::string subject = InputName(input) + ": ";
        if (request.Output) {
            job.Output = *request.Output;
        } else {
            const std::optional<std::filesystem::path> output =
                IsStandardStream(input) ? std::nullopt : OutputInFolder(*request.OutputDir, input);
            if (!output) {
                errors.push_back(subject + "names no file, so no output can be named after it");
                continue;
            }
            job.Output = *output;
            const auto [earlier, first] = inputOfOutput.emplace(job.Output.lexically_normal(), input);
            if (!first) {
                errors.push_back(PathToUtf8(earlier->second) + " and " + PathToUtf8(input) + " would both be written to "
                                 + Quoted(job.Output));
                continue;
            }
        }

        try {
            job.Image = ReadInput(input);
        } catch (const Failure& failure) {
            errors.push_back(failure.what());
            continue;
        }
        if (request.FillTo) {
            const std::size_t size = job.Image.size();
            const std::string chip(PinoutName(*request.FillTo));
            if (size > std::size_t(request.FillTo->Size)) {
                errors.push_back(subject + "the image is " + ByteCount(size) + " long, more than the " + chip
                                 + " holds, so it cannot be filled to it");
                continue;
            }
            if (request.Repeat && !std::has_single_bit(size)) {
                errors.push_back(subject + "--repeat fills the " + chip + " with whole copies of the image, so it "
                                 + "needs an image of a power of two bytes, and this one is " + ByteCount(size) + " long");
                continue;
            }
            job.Image = Filled(std::move(job.Image), *request.FillTo, request.Pad, request.Repeat);
        }
        const std::size_t size = job.Image.size();
        const ChipPinout* chip = request.FillTo ? request.FillTo : FindPinoutBySize(std::int64_t(size));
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
        if (chip != nullptr)
            job.Chip = chip;
        if (request.Inverse && size > AddressSpace) {
            errors.push_back(subject + "--inverse cannot undo the remap of an image over " + ByteCount(AddressSpace)
                             + ": only that many addresses exist, so its bytes overwrite each other");
            continue;
        }
        if (!IsStandardStream(job.Output))
            if (std::optional<std::string> problem = OutputProblem(job.Output, reads))
                errors.push_back(std::move(*problem));

        const OneToOneRule rule = request.Inverse  ? OneToOneRule::NeedForInverse
                                : request.Strict ? OneToOneRule::Refuse
                                                 : OneToOneRule::Warn;
        WiringReport report = CheckWiringFor(request.Stated, *job.Chip, subject, rule);
        warnings.insert(warnings.end(), report.Warnings.begin(), report.Warnings.end());
        errors.insert(errors.end(), report.Errors.begin(), report.Errors.end());
        if (!report.Errors.empty())
            continue;
        job.Applied = request.Inverse ? InverseWiring(request.Stated, *job.Chip) : request.Stated;
        const RemapPlan plan(ChoicesOf(job.Applied, *job.Chip));
        // On a chip's own size the checks above keep every byte inside the
        // image; on another size only the addresses themselves tell.
        if (plan.FirstAddressOutside(size)) {
            errors.push_back(DoesNotFit(job));
            continue;
        }
        if (size > AddressSpace)
            warnings.push_back(subject + "only the first " + ByteCount(AddressSpace)
                               + " of addresses exist (A0 to A19), so the bytes from address "
                               + std::to_string(AddressSpace) + " on land on those below them: "
                               + ByteCount(OverwrittenBytes(plan, size)) + " were overwritten");
        jobs.push_back(std::move(job));
    }
    if (!jobs.empty() && ChoicesOf(jobs.front().Applied, *jobs.front().Chip) == UnchangedColumns())
        warnings.push_back(std::string("no pin is rewired: every pin keeps its native line, so each output is ")
                           + (request.FillTo ? "its input filled to the " + std::string(PinoutName(*request.FillTo))
                                             : std::string("a copy of its input")));

    if (!warnings.empty())
        PrintWarning(JoinLines(warnings));
    if (!errors.empty())
        throw Failure(JoinLines(errors) + "\nnothing was written");
    return jobs;
}

void RunRemapJob(const RemapJob& job)
{
    std::vector<std::uint8_t> output;
    try {
        output = RemapPlan(ChoicesOf(job.Applied, *job.Chip)).Remap(job.Image);
    } catch (const RemapError& error) {
        if (error.kind() == RemapError::Kind::SetupDoesNotFit)
            throw Failure(DoesNotFit(job));
        throw;
    }
    WriteOutput(job.Output, output);
}

} // namespace romwire::cli
