// SPDX-License-Identifier: GPL-3.0-or-later
// The work of remap. A batch keeps none of its images while it is checked:
// each is read and remapped again as its output is written, so that its
// memory does not grow with the number of images.

#include "remap_jobs.h"

#include "bank_output.h"
#include "byte_count.h"
#include "chip_pinouts.h"
#include "checksum_line.h"
#include "chip_sizes.h"
#include "diagnostics.h"
#include "image_file.h"
#include "image_sums.h"
#include "image_output.h"
#include "output_rules.h"
#include "pin_wiring.h"
#include "remap_plan.h"
#include "standard_streams.h"
#include "user_error.h"
#include "wiring.h"
#include "wiring_report.h"
#include "word_remap.h"
#include "word_rewire.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <new>
#include <optional>
#include <span>
#include <vector>

namespace romwire::cli {

namespace {

// One output of the batch, checked, and remapped when ready to be written.
struct RemapJob {
    const std::filesystem::path* Input = nullptr; // one of RemapRequest::Inputs
    std::filesystem::path Output;      // -o's; a batch's follows from its input
    ImageBytes Image;                  // the input's bytes, filled with --fill-to; none in a batch until its turn
    // Made from Image as it is written; held apart, as its plan's tables would
    // make a batch's jobs grow by kilobytes each.
    OutputPieces Bytes;
    bool Rewired = false; // some pin of the input's chip takes another line than its native one
    bool Folded = false;  // the image is over 2^20 bytes, so bytes overwrite each other
};

// What the checks of the batch found, in the order found; complete lines.
struct Findings {
    std::vector<std::string> Errors;
    std::vector<std::string> Warnings;
};

// Only A0..A19 exist, so the addresses of an image past 1 MiB fold.
constexpr std::size_t AddressSpace = std::size_t{1} << AddressLineLimit;

// Whether the request is for a 16-bit chip, whose image holds words.
bool WordWide(const RemapRequest& request)
{
    const ChipPinout* chip = request.FillTo ? request.FillTo : request.Chip;
    return chip != nullptr && chip->DataLineCount == WordDataLines;
}

// The inputs of a batch by the name of their output in --output-dir.
using InputOfOutput = std::map<std::filesystem::path, const std::filesystem::path*>;

// The output that `input` is written to: -o's, or one in --output-dir named
// as the input, which no other input of the batch may share. None when there
// is none; the error is then in `found`.
std::optional<std::filesystem::path> OutputOf(const RemapRequest& request, const std::filesystem::path& input,
                                              InputOfOutput& inputOfOutput, Findings& found)
{
    if (request.Output)
        return *request.Output;
    const std::optional<std::filesystem::path> named =
        IsStandardStream(input) ? std::nullopt : OutputInFolder(*request.OutputDir, input);
    if (!named) {
        found.Errors.push_back(InputName(input) + ": names no file, so no output can be named after it");
        return std::nullopt;
    }
    const auto [earlier, first] = inputOfOutput.emplace(named->filename(), &input);
    if (!first) {
        found.Errors.push_back(Quoted(*earlier->second) + " and " + Quoted(input) + " would both be written to "
                               + Quoted(*named));
        return std::nullopt;
    }
    return named;
}

// The image of `input`, read once and, with --fill-to, put into the bigger
// chip: the rest filled with --pad, or with copies of the image.
std::optional<ImageBytes> ReadAndFill(const RemapRequest& request, const std::filesystem::path& input,
                                      Findings& found)
{
    ImageBytes mapped;
    try {
        mapped = MapImageInput(input, request.Input);
    } catch (const Failure& failure) {
        found.Errors.push_back(failure.what());
        return std::nullopt;
    }
    const std::size_t size = mapped.Bytes().size();
    const std::string subject = InputName(input) + ": ";
    if (WordWide(request) && size % 2 != 0) {
        found.Errors.push_back(subject + "the image is " + ByteCount(size)
                               + " long, an odd number, so it holds no whole 16-bit words");
        return std::nullopt;
    }
    if (!request.FillTo)
        return mapped;
    const std::string& chip = request.ChipName;
    if (size > std::size_t(request.FillTo->Size)) {
        found.Errors.push_back(subject + "the image is " + ByteCount(size) + " long, more than the " + chip
                               + " holds, so it cannot be filled to it");
        return std::nullopt;
    }
    if (request.Repeat && !std::has_single_bit(size)) {
        found.Errors.push_back(subject + "--repeat fills the " + chip + " with whole copies of the image, so it "
                               + "needs an image of a power of two bytes, and this one is " + ByteCount(size) + " long");
        return std::nullopt;
    }
    std::vector<std::uint8_t> image;
    try {
        image = std::move(mapped).TakeVector();
        image.resize(std::size_t(request.FillTo->Size), request.Pad);
    } catch (const std::bad_alloc&) {
        found.Errors.push_back(subject + "there is not enough memory to fill it to the " + chip);
        return std::nullopt;
    }
    if (request.Repeat)
        for (std::size_t at = size; at < image.size(); ++at)
            image[at] = image[at % size];
    return ImageBytes(std::move(image));
}

// The chip whose pins the wiring names for an image of `size` bytes: the
// --fill-to chip, else the chip of that size, held against --chip;
// AnySizePinout for --any-size. None when the image cannot be remapped.
const ChipPinout* ChooseChip(const RemapRequest& request, std::size_t size, const std::string& subject,
                             Findings& found)
{
    // A chip read in byte mode has an 8-bit chip's size, or none's.
    const ChipPinout* chip = request.FillTo                                    ? request.FillTo
                           : request.Chip && size == std::size_t(request.Chip->Size) ? request.Chip
                                                                                     : FindPinoutBySize(std::int64_t(size));
    if (request.Chip && request.Chip != chip) {
        const std::string& name = request.ChipName;
        const bool smaller = size < std::size_t(request.Chip->Size);
        found.Errors.push_back(subject + "the image is " + ByteCount(size) + " long, but the " + name + " holds "
                               + ByteCount(std::size_t(request.Chip->Size))
                               + (smaller ? "; --fill-to " + name + " puts a smaller image into it" : std::string()));
        return nullptr;
    }
    if (chip == nullptr && !request.AnySize) {
        found.Errors.push_back(subject + "the image is " + ByteCount(size) + " long, which is no chip's size ("
                               + ChipSizesText() + "); --any-size remaps it all the same");
        return nullptr;
    }
    // A 16-bit chip's addresses count words, and none of the chips it takes has more than 2^20.
    if (request.Inverse && !WordWide(request) && size > AddressSpace) {
        found.Errors.push_back(subject + "--inverse cannot undo the remap of an image over " + ByteCount(AddressSpace)
                               + ": only that many addresses exist, so its bytes overwrite each other");
        return nullptr;
    }
    // --any-size: the wiring names the pins of no chip in particular.
    return chip ? chip : &AnySizePinout;
}

// The job of a 16-bit chip's image, as Rewire gives one.
std::optional<RemapJob> RewireWordsJob(const RemapRequest& request, ImageBytes bytes, const ChipPinout& chip,
                                       const std::string& subject, OneToOneRule rule, Findings& found)
{
    RemapJob job;
    job.Image = std::move(bytes);
    WiringReport report;
    std::optional<WordRewiring> rewiring =
        RewireWords(request, job.Image.Bytes(), chip, request.ChipName, subject, rule, report);
    found.Warnings.insert(found.Warnings.end(), report.Warnings.begin(), report.Warnings.end());
    found.Errors.insert(found.Errors.end(), report.Errors.begin(), report.Errors.end());
    if (!rewiring)
        return std::nullopt;
    job.Bytes = std::move(rewiring->Output);
    job.Rewired = rewiring->Rewired;
    return job;
}

// The image `bytes` remapped with the stated wiring, or its inverse, once
// the wiring has been checked against `chip`. None when the wiring does not
// allow it, or the memory for it cannot be had.
std::optional<RemapJob> Rewire(const RemapRequest& request, ImageBytes bytes, const ChipPinout& chip,
                               const std::string& subject, Findings& found)
{
    const OneToOneRule rule = request.Inverse  ? OneToOneRule::NeedForInverse
                            : request.Strict ? OneToOneRule::Refuse
                                             : OneToOneRule::Warn;
    if (chip.DataLineCount == WordDataLines)
        return RewireWordsJob(request, std::move(bytes), chip, subject, rule, found);
    // The chip of --chip or --fill-to is named as given; one chosen by size, by its first part number.
    const bool named = &chip == request.Chip || &chip == request.FillTo;
    const WiringReport report =
        CheckWiringFor(request.Stated, chip, named ? request.ChipName : std::string(), subject, rule);
    found.Warnings.insert(found.Warnings.end(), report.Warnings.begin(), report.Warnings.end());
    found.Errors.insert(found.Errors.end(), report.Errors.begin(), report.Errors.end());
    if (!report.Errors.empty())
        return std::nullopt;
    const LineWiring choices =
        ChoicesOf(request.Inverse ? InverseWiring(request.Stated, chip) : request.Stated, chip);
    const RemapPlan plan(choices);
    RemapJob job;
    job.Image = std::move(bytes);
    const std::span<const std::uint8_t> image = job.Image.Bytes();
    // On a chip's own size the checks above keep every byte inside the
    // image; on another size only the engine's pass over the addresses tells.
    try {
        auto remapped = std::make_shared<RemapOutput>(plan, image);
        job.Bytes = {remapped->Size(), [remapped](std::size_t from) { return remapped->Piece(from); }};
    } catch (const UserError&) {
        found.Errors.push_back(subject + "the wiring does not fit this image of " + ByteCount(image.size())
                               + ": it moves bytes beyond the image's end");
        return std::nullopt;
    } catch (const std::bad_alloc&) {
        found.Errors.push_back(subject + "there is not enough memory to remap it");
        return std::nullopt;
    }
    if (image.size() > AddressSpace)
        found.Warnings.push_back(subject + "only the first " + ByteCount(AddressSpace)
                                 + " of addresses exist (A0 to A19), so the bytes from address "
                                 + std::to_string(AddressSpace) + " on land on those below them: "
                                 + ByteCount(plan.OverwrittenBytes(image.size())) + " were overwritten");
    job.Rewired = choices != NativeWiring(AddressLineLimit);
    job.Folded = image.size() > AddressSpace;
    return job;
}

// The files that an output of `size` bytes named `output` is written to:
// its banks with --banks, else itself.
std::vector<std::filesystem::path> OutputFiles(const RemapRequest& request, const std::filesystem::path& output,
                                               std::size_t size)
{
    if (request.Banks)
        return BankPaths(output, size);
    return {output};
}

// Reads every input, fills it with --fill-to, checks it, its output and the
// wiring for its chip, remaps it, prints the warnings, and gives one job per
// input, whose bytes a batch drops. Throws Failure listing every error found
// when any check fails; then nothing has been written.
std::vector<RemapJob> PlanRemap(const RemapRequest& request)
{
    if (request.OutputDir)
        if (std::optional<std::string> problem = OutputFolderProblem(*request.OutputDir))
            throw Failure(NothingWritten(*problem, *request.OutputDir));

    // No output may replace a file that the command reads.
    ReadFiles readFiles;
    for (const std::filesystem::path& input : request.Inputs)
        readFiles.Add(input, "input");
    if (!request.WiringFile.empty())
        readFiles.Add(request.WiringFile, "wiring file");

    Findings found;
    std::vector<RemapJob> jobs;
    InputOfOutput inputOfOutput;
    for (const std::filesystem::path& input : request.Inputs) {
        const std::string subject = InputName(input) + ": ";
        std::optional<std::filesystem::path> output = OutputOf(request, input, inputOfOutput, found);
        if (!output)
            continue;
        std::optional<ImageBytes> image = ReadAndFill(request, input, found);
        if (!image)
            continue;
        const ChipPinout* chip = ChooseChip(request, image->Bytes().size(), subject, found);
        if (chip == nullptr)
            continue;
        const std::size_t size = request.FillTo ? std::size_t(request.FillTo->Size) : image->Bytes().size();
        for (const std::filesystem::path& written : OutputFiles(request, *output, size))
            if (std::optional<std::string> problem = readFiles.OutputProblem(written))
                found.Errors.push_back(std::move(*problem));
        if (request.Banks)
            if (std::optional<std::string> problem = BanksProblem(size))
                found.Errors.push_back(subject + *problem);
        if (std::optional<RemapJob> job = Rewire(request, std::move(*image), *chip, subject, found)) {
            job->Input = &input;
            if (request.OutputDir) {
                job->Bytes = {};
                job->Image = ImageBytes();
            } else {
                job->Output = std::move(*output);
            }
            jobs.push_back(std::move(*job));
        }
    }
    // A folded image is no copy of its input, whatever the pins.
    const bool copies =
        std::none_of(jobs.begin(), jobs.end(), [](const RemapJob& job) { return job.Rewired || job.Folded; });
    if (!jobs.empty() && copies)
        found.Warnings.push_back(std::string("no pin is rewired: every pin keeps its native line, so each output is ")
                                 + (request.FillTo ? "its input filled to the " + request.ChipName
                                                   : std::string("a copy of its input")));

    if (!found.Warnings.empty())
        PrintWarning(JoinLines(found.Warnings));
    if (!found.Errors.empty())
        throw Failure(NothingWritten(JoinLines(found.Errors), request.Output ? *request.Output : *request.OutputDir));
    return jobs;
}

// `job` read and remapped again as PlanRemap did, its bytes ready to be
// written. Throws Failure when the input no longer passes its checks: it has
// changed or gone since, or the memory has run out.
RemapJob RemapAgain(const RemapRequest& request, const RemapJob& job)
{
    // The warnings were given by PlanRemap.
    Findings found;
    const std::string subject = InputName(*job.Input) + ": ";
    std::optional<RemapJob> again;
    if (std::optional<ImageBytes> image = ReadAndFill(request, *job.Input, found))
        if (const ChipPinout* chip = ChooseChip(request, image->Bytes().size(), subject, found))
            again = Rewire(request, std::move(*image), *chip, subject, found);
    if (!again || !found.Errors.empty())
        throw Failure(JoinLines(found.Errors));
    return std::move(*again);
}

// Writes the output of each job in turn, a batch's as its image is read and
// remapped again. Throws Failure when one cannot be had or written, saying
// which outputs were written before it.
void WriteJobs(const RemapRequest& request, std::vector<RemapJob> jobs)
{
    // --banks comes with -o: one job, whose bytes are held.
    if (request.Banks) {
        const OutputPieces& bytes = jobs.front().Bytes;
        ImageSummer summer;
        WriteBanks(jobs.front().Output, bytes.Size,
                   SummedPieces(bytes.Size, bytes.Piece, request.Verbose ? &summer : nullptr));
        if (request.Verbose)
            PrintChecksumLine(summer.Finish(), jobs.front().Output);
        return;
    }
    for (std::size_t done = 0; done < jobs.size(); ++done) {
        const RemapJob& job = jobs[done];
        const std::filesystem::path output =
            request.OutputDir ? *OutputInFolder(*request.OutputDir, *job.Input) : job.Output;
        try {
            // A batch's job holds no bytes until its turn.
            std::optional<RemapJob> again;
            if (request.OutputDir)
                again = RemapAgain(request, job);
            OutputPieces& bytes = again ? again->Bytes : jobs[done].Bytes;
            // With --verbose, summed as it is written: each piece once, in order.
            ImageSummer summer;
            WriteImageOutput(output, request.Formats, bytes.Size,
                             SummedPieces(bytes.Size, bytes.Piece, request.Verbose ? &summer : nullptr));
            if (request.Verbose)
                PrintChecksumLine(summer.Finish(), output);
        } catch (const Failure& failure) {
            if (done == 0)
                throw Failure(NothingWritten(failure.what(), output));
            const std::string before =
                done == 1 ? std::string("the output before it was") : "the " + std::to_string(done) + " outputs before it were";
            throw Failure(std::string(failure.what()) + "\nnothing was written for " + InputName(*job.Input)
                          + ", but " + before + " written");
        }
    }
}

} // namespace

void RunRemap(const RemapRequest& request)
{
    WriteJobs(request, PlanRemap(request));
}

} // namespace romwire::cli
