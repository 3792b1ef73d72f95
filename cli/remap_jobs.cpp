#include "remap_jobs.h"

#include "chip_sizes.h"
#include "diagnostics.h"
#include "image_file.h"
#include "output_rules.h"
#include "remap_error.h"
#include "remap_plan.h"
#include "wiring_report.h"

#include <map>

namespace romwire::cli {

namespace {

std::string DoesNotFit(const RemapJob& job)
{
    return job.Input.string() + ": the wiring does not fit this image of " + std::to_string(job.Image.size())
         + " bytes: it moves bytes beyond the image's end";
}

} // namespace

std::vector<RemapJob> PlanRemap(const RemapRequest& request)
{
    std::vector<std::string> errors;
    std::vector<std::string> warnings;
    if (request.OutputDir)
        if (std::optional<std::string> problem = OutputFolderProblem(*request.OutputDir))
            throw Failure(*problem + "\nnothing was written");

    std::vector<RemapJob> jobs;
    std::map<std::filesystem::path, std::filesystem::path> inputOfOutput;
    for (const std::filesystem::path& input : request.Inputs) {
        RemapJob job;
        job.Input = input;
        if (request.Output) {
            job.Output = *request.Output;
        } else {
            const std::optional<std::filesystem::path> output = OutputInFolder(*request.OutputDir, input);
            if (!output) {
                errors.push_back(input.string() + ": names no file, so no output can be named after it");
                continue;
            }
            job.Output = *output;
            const auto [earlier, first] = inputOfOutput.emplace(job.Output.lexically_normal(), input);
            if (!first) {
                errors.push_back(earlier->second.string() + " and " + input.string() + " would both be written to "
                                 + Quoted(job.Output));
                continue;
            }
        }

        try {
            job.Image = ReadImageFile(input, MaxImageSize);
        } catch (const RemapError& error) {
            errors.push_back(error.what());
            continue;
        }
        const auto size = static_cast<std::int32_t>(job.Image.size());
        job.Chip = FindChipBySize(size);
        const std::string subject = input.string() + ": ";
        if (!job.Chip && !request.AnySize) {
            errors.push_back(subject + "the image is " + std::to_string(size) + " bytes long, which is no chip's size ("
                             + ChipSizesText() + "); --any-size remaps it all the same");
            continue;
        }
        const ReadFile read[] = {{input, "input"}};
        if (std::optional<std::string> problem = OutputProblem(job.Output, read))
            errors.push_back(std::move(*problem));

        const OneToOneRule rule = request.Inverse  ? OneToOneRule::NeedForInverse
                                : request.Strict ? OneToOneRule::Refuse
                                                 : OneToOneRule::Warn;
        WiringReport report = CheckWiringFor(request.Stated, job.Chip, subject, rule);
        warnings.insert(warnings.end(), report.Warnings.begin(), report.Warnings.end());
        errors.insert(errors.end(), report.Errors.begin(), report.Errors.end());
        if (!report.Errors.empty())
            continue;
        job.Applied = request.Inverse ? InverseWiring(request.Stated, job.Chip) : request.Stated;
        // On a chip's own size the checks above keep every byte inside the
        // image; on another size only the addresses themselves tell.
        if (RemapPlan(ChoicesOf(job.Applied)).FirstAddressOutside(job.Image.size())) {
            errors.push_back(DoesNotFit(job));
            continue;
        }
        jobs.push_back(std::move(job));
    }

    if (!warnings.empty())
        PrintWarning(JoinLines(warnings));
    if (!errors.empty())
        throw Failure(JoinLines(errors) + "\nnothing was written");
    return jobs;
}

void RunRemapJob(const RemapJob& job)
{
    try {
        WriteImageFile(job.Output, RemapPlan(ChoicesOf(job.Applied)).Remap(job.Image));
    } catch (const RemapError& error) {
        if (error.kind() == RemapError::Kind::SetupDoesNotFit)
            throw Failure(DoesNotFit(job));
        throw Failure(error.what());
    }
}

} // namespace romwire::cli
