#include "cli_process.h"

#include <chrono>
#include <csignal>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <thread>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace romwire::test {

namespace {

constexpr auto RunLimit = std::chrono::seconds(60);

std::string Slurp(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

CliSetting WithStandardInput(std::string text)
{
    CliSetting setting;
    setting.Stdin = std::move(text);
    return setting;
}

CliSetting FileSizeLimit(std::uint64_t bytes)
{
    CliSetting setting;
    setting.FileSizeLimit = bytes;
    return setting;
}

CliSetting AsOrdinaryUser(const std::filesystem::path& folder)
{
    CliSetting setting;
    setting.AsOrdinaryUser = true;
    setting.Program = folder / "romwire-cli";
    std::filesystem::copy_file(ROMWIRE_CLI_PATH, setting.Program, std::filesystem::copy_options::overwrite_existing);
    return setting;
}

CliRun RunCli(const std::vector<std::string>& args, const std::filesystem::path& folder, const CliSetting& setting)
{
    // Captured outside `folder`, so that tests can see what the run left there.
    const std::filesystem::path capture =
        std::filesystem::temp_directory_path() / ("romwire-cli-run-" + std::to_string(::getpid()));
    std::filesystem::create_directories(capture);
    const std::filesystem::path inPath = capture / "stdin";
    const std::filesystem::path outPath = capture / "stdout";
    const std::filesystem::path errPath = capture / "stderr";
    std::ofstream(inPath, std::ios::binary) << setting.Stdin;

    std::vector<std::string> argvText = {setting.Program.empty() ? std::string(ROMWIRE_CLI_PATH)
                                                                 : setting.Program.string()};
    argvText.insert(argvText.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& arg : argvText)
        argv.push_back(arg.data());
    argv.push_back(nullptr);

    const pid_t child = ::fork();
    if (child < 0)
        throw std::runtime_error("fork failed");
    if (child == 0) {
        const int in = ::open(inPath.c_str(), O_RDONLY);
        const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (in < 0 || out < 0 || err < 0 || ::dup2(in, 0) < 0 || ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0
            || ::chdir(folder.c_str()) != 0)
            ::_exit(127);
        if (setting.FileSizeLimit) {
            const rlimit cap{rlim_t(*setting.FileSizeLimit), rlim_t(*setting.FileSizeLimit)};
            if (::setrlimit(RLIMIT_FSIZE, &cap) != 0)
                ::_exit(127);
        }
        if (setting.AsOrdinaryUser && ::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(127);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }

    CliRun run;
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + RunLimit;
    while (::waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            run.TimedOut = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    run.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.Signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    run.Out = Slurp(outPath);
    run.Err = Slurp(errPath);
    std::filesystem::remove_all(capture);
    return run;
}

bool AllLinesPrefixed(const std::string& err)
{
    std::size_t start = 0;
    while (start < err.size()) {
        if (err.compare(start, 13, "romwire-cli: ") != 0)
            return false;
        const std::size_t end = err.find('\n', start);
        if (end == std::string::npos)
            return false; // every message ends its line
        start = end + 1;
    }
    return true;
}

} // namespace romwire::test
