#include "remap_jobs.h"

#include "chip_sizes.h"
#include "diagnostics.h"
#include "image_file.h"
#include "output_rules.h"
#include "wiring_report.h"

#include <map>

namespace romwire::cli {

namespace {

// Runs the engine's passes for `job`, writing the output when `write`.
void RunPasses(RemapSession& session, const RemapJob& job, bool write)
{
    NoProgress quiet;
    try {
        session.LoadImage(job.Input);
        if (session.ImageSize() != job.Size)
            throw Failure(job.Input.string() + ": the file changed in size since it was checked");
        session.BuildBitTables(quiet);
        ApplyWiring(job.Applied, session);
        session.BuildOutput(quiet);
        if (write)
            session.WriteOutput(job.Output);
    } catch (const RemapError& error) {
        if (error.kind() != RemapError::Kind::SetupDoesNotFit)
            throw Failure(error.what());
        throw Failure(job.Input.string() + ": the wiring does not fit this image of " + std::to_string(job.Size)
                      + " bytes: it moves bytes beyond the image's end");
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
            job.Size = static_cast<std::int32_t>(ReadImageFile(input, MaxImageSize).size());
        } catch (const RemapError& error) {
            errors.push_back(error.what());
            continue;
        }
        job.Chip = FindChipBySize(job.Size);
        const std::string subject = input.string() + ": ";
        if (!job.Chip && !request.AnySize) {
            errors.push_back(subject + "the image is " + std::to_string(job.Size) + " bytes long, which is no chip's size ("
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
        jobs.push_back(std::move(job));
    }

    if (errors.empty() && jobs.size() > 1) {
        RemapSession trial;
        for (const RemapJob& job : jobs) {
            if (job.Chip)
                continue;
            try {
                RunPasses(trial, job, false);
            } catch (const Failure& failure) {
                errors.push_back(failure.what());
            }
        }
    }

    if (!warnings.empty())
        PrintWarning(JoinLines(warnings));
    if (!errors.empty())
        throw Failure(JoinLines(errors) + "\nnothing was written");
    return jobs;
}

void RunRemapJob(RemapSession& session, const RemapJob& job) { RunPasses(session, job, true); }

} // namespace romwire::cli
