// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli_process.h"

#include "path_text.h"
#include "test_files.h"

#include <chrono>
#include <csignal>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <thread>

#if defined(_WIN32)
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace romwire::test {

namespace {

// How long a started program may run before either version of StartAndWait kills it.
constexpr auto RunLimit = std::chrono::seconds(60);

// Binary mode keeps line ends as the program wrote them. A file that cannot be opened reads as
// empty.
std::string Slurp(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The standard streams of a run, as files.
struct Streams {
    std::filesystem::path In, Out, Err;
    bool OutKept = false; // Out is opened as it is, not emptied
};

#if defined(_WIN32)

// `arg` quoted as CommandLineToArgvW and the C runtime split it back:
// backslashes are literal unless they precede a quote.
std::wstring Quoted(const std::wstring& arg)
{
    std::wstring quoted = L"\"";
    std::size_t backslashes = 0;
    for (wchar_t c : arg) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        // Backslashes are held back until the next character shows what they mean. Before a quote
        // they are doubled and one more escapes the quote, so one backslash and a quote become
        // three backslashes and a quote. Before anything else they are written unchanged.
        quoted.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
        backslashes = 0;
        quoted += c;
    }
    // Backslashes at the end would come before the closing quote and escape it, so they are
    // doubled too.
    quoted.append(2 * backslashes, L'\\');
    return quoted + L"\"";
}

// A file handle that the child inherits.
HANDLE Inheritable(const std::filesystem::path& path, DWORD access, DWORD disposition)
{
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    return ::CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, disposition,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
}

// Starts the program with its streams on files and waits for it. A start that keeps failing
// throws, while a run that exceeds the limit is returned with TimedOut set.
CliRun StartAndWait(const std::vector<std::string>& argvText, const std::filesystem::path& folder,
                    const CliSetting& setting, const Streams& streams)
{
    // Neither limits nor another user are to be had for one process here;
    // the tests that need them do not run on Windows.
    if (setting.FileSizeLimit || setting.AddressSpaceLimit || setting.AsOrdinaryUser)
        throw std::runtime_error("limits and another user are POSIX settings");
    std::wstring commandLine;
    for (const std::string& arg : argvText)
        commandLine += (commandLine.empty() ? L"" : L" ") + Quoted(PathFromUtf8(arg).wstring());
    // Under Wine a process start fails now and then when many start at once;
    // a start that fails is tried again a few times before the test fails.
    PROCESS_INFORMATION child{};
    const std::wstring program = PathFromUtf8(argvText[0]).wstring();
    bool started = false;
    DWORD error = 0;
    // Up to five attempts, 200 ms apart. The stream files are opened anew each time because the
    // handles are closed at the end of every attempt.
    for (int attempt = 0; attempt < 5 && !started; ++attempt) {
        if (attempt > 0)
            ::Sleep(200);
        const HANDLE in = Inheritable(streams.In, GENERIC_READ, OPEN_EXISTING);
        // A kept output file has to exist already. Otherwise the file is created or emptied, again
        // on each attempt.
        const HANDLE out = Inheritable(streams.Out, GENERIC_READ | GENERIC_WRITE,
                                       streams.OutKept ? OPEN_EXISTING : CREATE_ALWAYS);
        const HANDLE err = Inheritable(streams.Err, GENERIC_WRITE, CREATE_ALWAYS);
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = in;
        startup.hStdOutput = out;
        startup.hStdError = err;
        // CreateProcessW may write into the command line it is given, so each attempt gets a fresh
        // copy.
        std::wstring words = commandLine;
        started = in != INVALID_HANDLE_VALUE && out != INVALID_HANDLE_VALUE && err != INVALID_HANDLE_VALUE
               && ::CreateProcessW(program.c_str(), words.data(), nullptr, nullptr, TRUE, 0, nullptr, folder.c_str(),
                                   &startup, &child);
        // Read before the handles are closed, since CloseHandle can replace the last error.
        if (!started)
            error = ::GetLastError();
        // The child has inherited its own handles, so the parent's are closed whether or not the
        // start succeeded.
        for (HANDLE handle : {in, out, err})
            if (handle != INVALID_HANDLE_VALUE)
                ::CloseHandle(handle);
    }
    if (!started)
        throw std::runtime_error("cannot start " + argvText[0] + " (Windows error " + std::to_string(error) + ")");

    CliRun run;
    const auto limit = std::chrono::duration_cast<std::chrono::milliseconds>(RunLimit).count();
    // Termination is not immediate, so a second wait follows it. Without that, the caller could
    // read or remove the output files while the child still has them open.
    if (::WaitForSingleObject(child.hProcess, static_cast<DWORD>(limit)) == WAIT_TIMEOUT) {
        ::TerminateProcess(child.hProcess, 1);
        ::WaitForSingleObject(child.hProcess, INFINITE);
        run.TimedOut = true;
    }
    DWORD status = 0;
    ::GetExitCodeProcess(child.hProcess, &status);
    // The exit code is unsigned here, so values from 0x80000000 up turn negative. A run that was
    // stopped gives -1.
    run.Status = run.TimedOut ? -1 : static_cast<int>(status);
    ::CloseHandle(child.hThread);
    ::CloseHandle(child.hProcess);
    return run;
}

#else

// Sets the limit `resource` to `bytes`, when given; false when it cannot.
bool Cap(int resource, const std::optional<std::uint64_t>& bytes)
{
    if (!bytes)
        return true;
    // The soft and the hard limit are set alike, so an ordinary process cannot raise the limit
    // again.
    const rlimit cap{rlim_t(*bytes), rlim_t(*bytes)};
    return ::setrlimit(resource, &cap) == 0;
}

// Forks, sets up the streams, folder, limits and user in the child, and then replaces it with the
// program. The parent polls until the child ends or the time is up.
CliRun StartAndWait(const std::vector<std::string>& argvText, const std::filesystem::path& folder,
                    const CliSetting& setting, const Streams& streams)
{
    // execv takes pointers to writable characters, so they point into this copy, which must not
    // change afterwards. The list is built before the fork and leaves the child nothing to
    // allocate.
    std::vector<std::string> argvCopy = argvText;
    std::vector<char*> argv;
    for (std::string& arg : argvCopy)
        argv.push_back(arg.data());
    argv.push_back(nullptr);

    const pid_t child = ::fork();
    if (child < 0)
        throw std::runtime_error("fork failed");
    // The child leaves only through execv or _exit. A plain exit would run the parent's exit
    // handlers and flush its buffered output a second time. Any failed step of the setup shows as
    // status 127.
    if (child == 0) {
        const int in = ::open(streams.In.c_str(), O_RDONLY);
        // A kept file is opened without O_CREAT or O_TRUNC, so it must exist, and writing starts
        // at its beginning over what is there.
        const int out = ::open(streams.Out.c_str(), streams.OutKept ? O_RDWR : O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = ::open(streams.Err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        // The streams are opened before the folder changes, so relative stream paths still count
        // from the parent's folder. A relative program path is looked up after the change, from
        // the new one.
        if (in < 0 || out < 0 || err < 0 || ::dup2(in, 0) < 0 || ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0
            || ::chdir(folder.c_str()) != 0)
            ::_exit(127);
        if (!Cap(RLIMIT_FSIZE, setting.FileSizeLimit) || !Cap(RLIMIT_AS, setting.AddressSpaceLimit))
            ::_exit(127);
        // The group goes first, because after setuid the process no longer has the right to change
        // it. The streams are open by now and stay usable for the new user. A process that is not
        // root is left as it is.
        if (setting.AsOrdinaryUser && ::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(127);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }

    CliRun run;
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + RunLimit;
    // With WNOHANG, waitpid returns 0 as long as the child runs, so this looks about once a
    // millisecond.
    while (::waitpid(child, &status, WNOHANG) == 0) {
        // After the kill, a blocking waitpid collects the child and fills in the status that is
        // read below.
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            run.TimedOut = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // An exit with 3 gives Status 3 and Signal 0. A child ended by SIGKILL gives Status -1 and
    // Signal 9.
    run.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.Signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    return run;
}

#endif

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

// RunCli takes both paths relative to the run's folder. The output file must exist beforehand, and
// what the program writes stays in it, so Out of the result is not filled.
CliSetting WithStreamFiles(const std::filesystem::path& in, const std::filesystem::path& out)
{
    CliSetting setting;
    setting.StdinFile = in;
    setting.StdoutFile = out;
    return setting;
}

// The run starts a copy of the program placed in this folder, replacing an earlier copy. The user
// changes only if the tests run as root.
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
        std::filesystem::temp_directory_path() / ("romwire-cli-run-" + std::to_string(ProcessId()));
    // The folder is named after the process, so test processes running side by side do not share
    // it. Runs within one process do, and must follow one another.
    std::filesystem::create_directories(capture);
    const std::filesystem::path inPath = capture / "stdin";
    const std::filesystem::path outPath = capture / "stdout";
    const std::filesystem::path errPath = capture / "stderr";
    // The temporary stream closes at the end of this statement, so the text is in the file before
    // the program opens it.
    std::ofstream(inPath, std::ios::binary) << setting.Stdin;

    std::vector<std::string> argvText = {setting.Program.empty() ? std::string(ROMWIRE_CLI_PATH)
                                                                 : PathToUtf8(setting.Program)};
    argvText.insert(argvText.end(), args.begin(), args.end());
    // An absolute StdinFile or StdoutFile replaces the folder in the join and is used as it
    // stands.
    const Streams streams = {setting.StdinFile.empty() ? inPath : folder / setting.StdinFile,
                             setting.StdoutFile.empty() ? outPath : folder / setting.StdoutFile, errPath,
                             !setting.StdoutFile.empty()};
    CliRun run = StartAndWait(argvText, folder, setting, streams);
    if (setting.StdoutFile.empty())
        run.Out = Slurp(outPath);
    run.Err = Slurp(errPath);
    std::filesystem::remove_all(capture);
    return run;
}

// An empty text passes, while a blank line fails for want of the prefix. The 13 is the length of
// that prefix, with its colon and space, and must change along with it.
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
