// SPDX-License-Identifier: GPL-3.0-or-later
// The image-file functions on real files: what they refuse to read and
// why, and that a save replaces the file whole or leaves it as it was.

#include "failure_of.h"
#include "image_file.h"
#include "test_files.h"
#include "user_error.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <fstream>
#include <optional>
#include <stdexcept>

#if defined(_WIN32)
#include <windows.h>
#else
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

// The signal that the next fsync(2) of this program raises first, as a
// Ctrl+C or a kill in the middle of a save would; 0 for none. The fsync
// itself is the system's.
int raiseAtFsync = 0;

extern "C" int fsync(int fd)
{
    if (raiseAtFsync != 0)
        ::raise(raiseAtFsync);
    return static_cast<int>(::syscall(SYS_fsync, fd));
}
#endif

namespace romwire {
namespace {

using test::FailureOf;
using test::ReadFile;
using test::TempFolder;
using test::WriteFile;

#if defined(_WIN32)
// The file held open, as by another program that shares it with no one.
class HeldOpen {
public:
    explicit HeldOpen(const std::filesystem::path& path)
        : handle_(::CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr))
    {
    }
    ~HeldOpen() { Release(); }
    HeldOpen(const HeldOpen&) = delete;
    HeldOpen& operator=(const HeldOpen&) = delete;
    bool IsOpen() const { return handle_ != INVALID_HANDLE_VALUE; }
    void Release()
    {
        if (IsOpen())
            ::CloseHandle(handle_);
        handle_ = INVALID_HANDLE_VALUE;
    }

private:
    HANDLE handle_;
};
#else
// Runs `check` with an ordinary user's rights: permissions stop nothing for
// root, so as root it runs in a child process that becomes "nobody".
template <typename Check>
void AsOrdinaryUser(const TempFolder& folder, Check check)
{
    if (::geteuid() != 0) {
        check();
        return;
    }
    std::filesystem::permissions(folder.Path(), std::filesystem::perms::others_read | std::filesystem::perms::others_exec,
                                 std::filesystem::perm_options::add);
    auto child = [&] {
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            std::_Exit(4);
        check();
        std::_Exit(::testing::Test::HasFailure() ? 1 : 0);
    };
    EXPECT_EXIT(child(), ::testing::ExitedWithCode(0), "");
}
#endif

using Cause = FileReason::Cause;

FileReason Because(Cause cause)
{
    FileReason reason;
    reason.Why = cause;
    return reason;
}

// The system's refusal with `code`: an errno value on POSIX, the system's
// own code on Windows.
FileReason SystemRefusal(int code)
{
    FileReason reason;
#if defined(_WIN32)
    reason.Error = std::error_code(code, std::system_category());
#else
    reason.Error = std::error_code(code, std::generic_category());
#endif
    return reason;
}

class ImageFileTest : public ::testing::Test {
protected:
    // Reads `path` as an image, expects the failure, and checks that it
    // names the file and the reason.
    void ExpectLoadRefused(const std::filesystem::path& path, const FileReason& reason)
    {
        const std::optional<UserError> error =
            FailureOf([&] { ReadImageFile(path, MaxImageSize); }, UserError::Failure::LoadFailed);
        ASSERT_TRUE(error);
        EXPECT_EQ(error->Path(), path);
        EXPECT_EQ(error->Reason(), reason) << path;
    }

    // The failure to write `image` to `path`, which names the file.
    FileReason WriteRefusal(const std::filesystem::path& path)
    {
        const std::optional<UserError> error =
            FailureOf([&] { ReplaceFileAtomically(path, image); }, UserError::Failure::WriteFailed);
        if (!error)
            return {};
        EXPECT_EQ(error->Path(), path);
        return error->Reason();
    }

    // A file beside those of each test, which no save may disturb.
    void SetUp() override { WriteFile(folder / "good.bin", image); }

    const std::vector<std::uint8_t> image = {1, 2, 3, 4, 0x55};
    TempFolder folder;
};

TEST_F(ImageFileTest, LoadRefusesWhatIsNoImage)
{
    ExpectLoadRefused(folder / "missing.bin", Because(Cause::FileMissing));
    std::filesystem::create_directory(folder / "dir.bin");
    ExpectLoadRefused(folder / "dir.bin", Because(Cause::IsFolder));
#if defined(_WIN32)
    ExpectLoadRefused("NUL", Because(Cause::NotRegular));
#else
    ASSERT_EQ(::mkfifo((folder / "fifo.bin").c_str(), 0600), 0);
    ExpectLoadRefused(folder / "fifo.bin", Because(Cause::NotRegular));
#endif
    WriteFile(folder / "empty.bin", {});
    ExpectLoadRefused(folder / "empty.bin", Because(Cause::Empty));
}

TEST_F(ImageFileTest, LoadRefusesFilesOverSixteenMebibytesBeforeReadingThem)
{
    // Sparse: costs no disk.
    const auto big = folder / "big.bin";
    std::ofstream(big).close();
    std::filesystem::resize_file(big, std::uintmax_t(MaxImageSize) + 1);
    FileReason tooLarge = Because(Cause::TooLarge);
    tooLarge.Size = 16777217;
    tooLarge.Limit = std::uintmax_t(MaxImageSize);
    tooLarge.Kind = FileKind::Image;
    ExpectLoadRefused(big, tooLarge);
    EXPECT_THROW(ReadImageFile(folder / "good.bin", 4), UserError);
    EXPECT_EQ(ReadImageFile(folder / "good.bin", 5).size(), 5u);
}

// Files that the kernel makes up as they are read report a length of 0 (in
// /proc) or of a page (in /sys) and hold something else.
TEST_F(ImageFileTest, LoadRefusesAFileWhoseLengthIsMadeUp)
{
#if defined(_WIN32)
    GTEST_SKIP() << "Windows has no /proc or /sys, whose files Linux makes up as they are read";
#else
    const std::filesystem::path sysFile = "/sys/kernel/mm/transparent_hugepage/enabled";
    struct stat info {};
    if (::stat(sysFile.c_str(), &info) == 0 && info.st_size == 4096)
        ExpectLoadRefused(sysFile, Because(Cause::MadeUpWhileRead));
    ExpectLoadRefused("/proc/self/status", Because(Cause::MadeUpWhileRead));
#endif
}

TEST_F(ImageFileTest, LoadRefusesAnUnreadableFile)
{
    WriteFile(folder / "locked.bin", {1});
#if defined(_WIN32)
    const HeldOpen held(folder / "locked.bin");
    ASSERT_TRUE(held.IsOpen());
    ExpectLoadRefused(folder / "locked.bin", SystemRefusal(ERROR_SHARING_VIOLATION));
#else
    std::filesystem::permissions(folder / "locked.bin", std::filesystem::perms::none);
    AsOrdinaryUser(folder, [&] { ExpectLoadRefused(folder / "locked.bin", SystemRefusal(EACCES)); });
#endif
}

TEST_F(ImageFileTest, NonAsciiNamesLoadAndSave)
{
    const auto in = folder / "Zelda – Ocarina ÄÖÜ 日本.bin";
    const auto out = folder / "Ausgabe – ÄÖÜ 日本.bin";
    WriteFile(in, {9, 8, 7});
    const std::vector<std::uint8_t> bytes = ReadImageFile(in, MaxImageSize);
    EXPECT_EQ(bytes, (std::vector<std::uint8_t>{9, 8, 7}));
    ReplaceFileAtomically(out, bytes);
    EXPECT_EQ(ReadFile(out), (std::vector<std::uint8_t>{9, 8, 7}));
}

TEST_F(ImageFileTest, WriteReplacesTheFileWholeWithExactlyTheImage)
{
    const auto out = folder / "Output.bin";
    WriteFile(out, test::RandomBytes(100, 2));
#if defined(_WIN32)
    // What Windows keeps of a file beside its bytes is its attributes.
    ASSERT_TRUE(::SetFileAttributesW(out.c_str(), FILE_ATTRIBUTE_HIDDEN));
    ReplaceFileAtomically(out, image);
    EXPECT_EQ(ReadFile(out), (std::vector<std::uint8_t>{1, 2, 3, 4, 0x55}));
    EXPECT_NE(::GetFileAttributesW(out.c_str()) & FILE_ATTRIBUTE_HIDDEN, 0u);
#else
    std::filesystem::permissions(out, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write
                                          | std::filesystem::perms::group_read);
    ReplaceFileAtomically(out, image);
    EXPECT_EQ(ReadFile(out), (std::vector<std::uint8_t>{1, 2, 3, 4, 0x55}));
    EXPECT_EQ(std::filesystem::status(out).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write
                  | std::filesystem::perms::group_read);
#endif
    EXPECT_EQ(folder.Entries(), (std::vector<std::string>{"Output.bin", "good.bin"}));
}

TEST_F(ImageFileTest, FailedWritesLeaveTheTargetAndNoTemporaryFile)
{
    std::filesystem::create_directory(folder / "taken.bin");
#if defined(_WIN32)
    const std::filesystem::path device = "NUL";
#else
    const std::filesystem::path device = "/dev/null";
#endif
    const std::vector<std::pair<std::filesystem::path, Cause>> cases = {
        {folder / "no-such-folder" / "Output.bin", Cause::FolderMissing},
        {folder / "taken.bin", Cause::FolderInTheWay},
        {device, Cause::NotRegular},
    };
    for (const auto& [path, cause] : cases)
        EXPECT_EQ(WriteRefusal(path), Because(cause)) << path;
    EXPECT_TRUE(std::filesystem::is_directory(folder / "taken.bin"));
    EXPECT_EQ(folder.Entries(), (std::vector<std::string>{"good.bin", "taken.bin"}));
}

#if defined(_WIN32)
// A read-only file by its attribute, and a file that another program holds
// open without sharing it: the save fails, the file keeps its bytes, and no
// temporary file is left.
TEST_F(ImageFileTest, WriteWithoutPermissionFails)
{
    const auto readonly = folder / "readonly.bin";
    WriteFile(readonly, {42});
    ASSERT_TRUE(::SetFileAttributesW(readonly.c_str(), FILE_ATTRIBUTE_READONLY));
    EXPECT_EQ(WriteRefusal(readonly), SystemRefusal(ERROR_ACCESS_DENIED));
    EXPECT_EQ(ReadFile(readonly), std::vector<std::uint8_t>{42});
    ::SetFileAttributesW(readonly.c_str(), FILE_ATTRIBUTE_NORMAL);

    const auto busy = folder / "busy.bin";
    WriteFile(busy, {43});
    HeldOpen held(busy);
    ASSERT_TRUE(held.IsOpen());
    WriteRefusal(busy);
    held.Release();
    EXPECT_EQ(ReadFile(busy), std::vector<std::uint8_t>{43});
    EXPECT_EQ(folder.Entries(), (std::vector<std::string>{"busy.bin", "good.bin", "readonly.bin"}));
}
#else
TEST_F(ImageFileTest, WriteWithoutPermissionFails)
{
    using std::filesystem::perms;
    std::filesystem::create_directory(folder / "locked");
    std::filesystem::permissions(folder / "locked", perms::owner_read | perms::owner_exec | perms::others_read
                                                        | perms::others_exec);
    // A write-protected file in a folder anyone may write to.
    std::filesystem::create_directory(folder / "open");
    std::filesystem::permissions(folder / "open", perms::all);
    const auto readonly = folder / "open" / "readonly.bin";
    WriteFile(readonly, {42});
    std::filesystem::permissions(readonly, perms::owner_read | perms::others_read);
    AsOrdinaryUser(folder, [&] {
        EXPECT_EQ(WriteRefusal(folder / "locked" / "Output.bin"), SystemRefusal(EACCES));
        WriteRefusal(readonly);
        EXPECT_EQ(ReadFile(readonly), std::vector<std::uint8_t>{42});
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder / "open"), {}), 1);
    });
    EXPECT_TRUE(std::filesystem::is_empty(folder / "locked"));
}
#endif

TEST_F(ImageFileTest, WriteThatRunsOutOfRoomLeavesTheOldFile)
{
#if defined(_WIN32)
    GTEST_SKIP() << "a full disk is stood in for by POSIX's file-size limit, which Windows has no form of";
#else
    const auto out = folder / "Output.bin";
    WriteFile(out, {7, 7});
    // In a child, capped below the image's 5 bytes, as a full disk would.
    auto writeCapped = [&] {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit cap{3, 3};
        ::setrlimit(RLIMIT_FSIZE, &cap);
        try {
            ReplaceFileAtomically(out, image);
        } catch (const UserError& e) {
            const bool named = e.Path() == out && e.Reason() == SystemRefusal(EFBIG);
            std::_Exit(named ? 0 : 2);
        }
        std::_Exit(3);
    };
    EXPECT_EXIT(writeCapped(), ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(ReadFile(out), (std::vector<std::uint8_t>{7, 7}));
    EXPECT_EQ(folder.Entries(), (std::vector<std::string>{"Output.bin", "good.bin"}));
#endif
}

// A mapped image is the file's bytes, kept through moves and taken as a
// vector, and what cannot be mapped fails exactly as a read does.
TEST_F(ImageFileTest, MappedImagesHoldTheBytesOrFailAsReads)
{
    const std::vector<std::uint8_t> bytes = test::RandomBytes(70000, 5);
    WriteFile(folder / "big.bin", bytes);
    ImageBytes moved = MapImageFile(folder / "big.bin", MaxImageSize);
    const ImageBytes mapped = std::move(moved);
    EXPECT_TRUE(std::vector<std::uint8_t>(mapped.Bytes().begin(), mapped.Bytes().end()) == bytes);
    EXPECT_TRUE(MapImageFile(folder / "big.bin", MaxImageSize).TakeVector() == bytes);
    EXPECT_TRUE(ImageBytes(bytes).TakeVector() == bytes);

    WriteFile(folder / "empty.bin", {});
    std::filesystem::create_directory(folder / "folder.bin");
    for (const std::filesystem::path& path : {folder / "missing.bin", folder / "empty.bin", folder / "folder.bin"}) {
        const auto read = FailureOf([&] { ReadImageFile(path, 100); }, UserError::Failure::LoadFailed);
        const auto map = FailureOf([&] { MapImageFile(path, 100); }, UserError::Failure::LoadFailed);
        ASSERT_TRUE(read && map) << path;
        EXPECT_EQ(map->Reason(), read->Reason()) << path;
    }
    EXPECT_EQ(FailureOf([&] { MapImageFile(folder / "big.bin", 69999); }, UserError::Failure::LoadFailed)->Reason().Why,
              Cause::TooLarge);
}

// A save taken piece by piece writes the pieces in order, however they are
// cut; when the pieces fail half-way, the failure comes through, the old file
// stays and no temporary file is left.
TEST_F(ImageFileTest, PiecewiseSavesWriteThePiecesInOrderOrNothing)
{
    const auto out = folder / "Output.bin";
    const std::vector<std::uint8_t> bytes = test::RandomBytes(1000, 6);
    ReplaceFileAtomically(out, bytes.size(), [&](std::size_t from) {
        return std::span(bytes).subspan(from, std::min<std::size_t>(7 + from % 5, bytes.size() - from));
    });
    EXPECT_TRUE(ReadFile(out) == bytes);
    auto failing = [&](std::size_t from) {
        if (from >= 500)
            throw std::runtime_error("no more");
        return std::span(image).first(1);
    };
    EXPECT_THROW(ReplaceFileAtomically(out, bytes.size(), failing), std::runtime_error);
    EXPECT_TRUE(ReadFile(out) == bytes);
    EXPECT_EQ(folder.Entries(), (std::vector<std::string>{"Output.bin", "good.bin"}));
}

TEST_F(ImageFileTest, ASignalThatEndsASaveRemovesItsTemporaryFile)
{
#if defined(_WIN32)
    GTEST_SKIP() << "SIGINT, SIGTERM and SIGHUP are POSIX's; a console's Ctrl+C cannot be sent to a test here";
#else
    const auto out = folder / "Output.bin";
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGBUS}) {
        SCOPED_TRACE(signal);
        // AddressSanitizer handles SIGBUS itself, and a handled signal is left alone.
        if (signal == SIGBUS && test::UnderAddressSanitizer())
            continue;
        WriteFile(out, {7, 7});
        auto save = [&] {
            raiseAtFsync = signal;
            ReplaceFileAtomically(out, image);
            std::_Exit(0);
        };
        EXPECT_EXIT(save(), ::testing::KilledBySignal(signal), "");
        EXPECT_EQ(ReadFile(out), (std::vector<std::uint8_t>{7, 7}));
        EXPECT_EQ(folder.Entries(), (std::vector<std::string>{"Output.bin", "good.bin"}));
    }
    // A signal that the program ignores, as under nohup, stays ignored; the
    // save goes on, and leaves the signals as they were.
    auto ignored = [&] {
        std::signal(SIGHUP, SIG_IGN);
        raiseAtFsync = SIGHUP;
        ReplaceFileAtomically(out, image);
        raiseAtFsync = 0;
        struct sigaction term {};
        ::sigaction(SIGTERM, nullptr, &term);
        std::_Exit(term.sa_handler == SIG_DFL ? 0 : 1);
    };
    EXPECT_EXIT(ignored(), ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(ReadFile(out), image);
#endif
}

// A name longer than any file system takes is refused with that reason, on
// load and on save, and the save leaves nothing behind.
TEST_F(ImageFileTest, ANameTooLongIsRefusedAsSuch)
{
    const auto name = folder / (std::string(300, 'n') + ".bin");
#if defined(_WIN32)
    const FileReason tooLong = SystemRefusal(ERROR_FILENAME_EXCED_RANGE);
#else
    const FileReason tooLong = SystemRefusal(ENAMETOOLONG);
#endif
    ExpectLoadRefused(name, tooLong);
    EXPECT_EQ(WriteRefusal(name), tooLong);
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"good.bin"});
}

} // namespace
} // namespace romwire
