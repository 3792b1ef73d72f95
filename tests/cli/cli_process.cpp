/*
 * Forks a child that becomes romwire-cli, with standard output and standard error going into two
 * files of a capture folder. The parent waits for the child to end, reads both files back as
 * bytes, deletes the folder and returns the result. The folder is named after the test process's
 * id, so test processes running at once keep their captures apart.
 */
#include "cli_process.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace romwire::test {

namespace {

std::string Slurp(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

CliRun RunCli(const std::vector<std::string>& args, const std::filesystem::path& folder)
{
    // Captured outside `folder`, so that tests can see what the run left there.
    const std::filesystem::path capture =
        std::filesystem::temp_directory_path() / ("romwire-cli-run-" + std::to_string(::getpid()));
    std::filesystem::create_directories(capture);
    const std::filesystem::path outPath = capture / "stdout";
    const std::filesystem::path errPath = capture / "stderr";

    std::vector<std::string> argvText = {ROMWIRE_CLI_PATH};
    argvText.insert(argvText.end(), args.begin(), args.end());
    // These pointers lead into the strings of argvText, which must stay unchanged until execv; the
    // null pointer added last marks the list's end.
    std::vector<char*> argv;
    for (std::string& arg : argvText)
        argv.push_back(arg.data());
    argv.push_back(nullptr);

    const pid_t child = ::fork();
    if (child < 0)
        throw std::runtime_error("fork failed");
    if (child == 0) {
        const int in = ::open("/dev/null", O_RDONLY);
        const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        // _exit leaves the copied test process without running its exit handlers or flushing its
        // buffered output a second time. A failed setup shows up as status 127.
        if (in < 0 || out < 0 || err < 0 || ::dup2(in, 0) < 0 || ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0
            || ::chdir(folder.c_str()) != 0)
            ::_exit(127);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child)
        throw std::runtime_error("waitpid failed");

    CliRun run;
    run.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.Out = Slurp(outPath);
    run.Err = Slurp(errPath);
    std::filesystem::remove_all(capture);
    return run;
}

bool AllLinesPrefixed(const std::string& err)
{
    std::size_t start = 0;
    while (start < err.size()) {
        // The prefix is 13 characters long. An empty text passes, having no line to check.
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
