#include "wiring_verification.h"
#include "remap_error.h"
#include "test_files.h"
#include "reference_remap.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace romwire {
namespace {

using test::RandomBytes;
using test::RandomWiring;
using test::RemapByMeaning;

// Points the system's temporary folder elsewhere for the life of the object.
class TemporaryFolderOverride {
public:
    explicit TemporaryFolderOverride(const std::filesystem::path& folder)
    {
        if (const char* old = std::getenv("TMPDIR"))
            old_ = old;
        ::setenv("TMPDIR", folder.c_str(), 1);
    }
    ~TemporaryFolderOverride()
    {
        if (old_)
            ::setenv("TMPDIR", old_->c_str(), 1);
        else
            ::unsetenv("TMPDIR");
    }
    TemporaryFolderOverride(const TemporaryFolderOverride&) = delete;
    TemporaryFolderOverride& operator=(const TemporaryFolderOverride&) = delete;

private:
    std::optional<std::string> old_;
};

class WiringVerificationTest : public ::testing::Test {
protected:
    WiringVerificationTest() : cpu(RandomBytes(4096, 21))
    {
        std::mt19937 random(22);
        wiring = RandomWiring(12, random);
        chip = RemapByMeaning(cpu, wiring);
    }

    test::TempFolder folder;
    std::vector<std::uint8_t> cpu;
    BoardWiring wiring;
    std::vector<std::uint8_t> chip;
};

TEST_F(WiringVerificationTest, TheRightWiringMatchesFromFileAndFromMemory)
{
    const auto path = folder / "cpu.bin";
    test::WriteFile(path, cpu);
    for (const WiringCheck& check : {VerifyWiring(path, wiring, chip), VerifyWiring(cpu, wiring, chip)}) {
        EXPECT_TRUE(check.Matches);
        EXPECT_EQ(check.DifferingBytes, 0);
        EXPECT_EQ(check.FirstDifference, -1);
        EXPECT_EQ(check.Reason, "");
    }
}

TEST_F(WiringVerificationTest, AWrongWiringTellsHowManyBytesDifferAndWhere)
{
    BoardWiring addressCrossed = wiring;
    std::swap(addressCrossed.AddressSource[3], addressCrossed.AddressSource[9]);
    BoardWiring dataCrossed = wiring;
    std::swap(dataCrossed.DataSource[0], dataCrossed.DataSource[6]);
    for (const BoardWiring& wrong : {addressCrossed, dataCrossed}) {
        const auto remapped = RemapByMeaning(cpu, wrong);
        std::int64_t differing = 0;
        std::size_t first = remapped.size();
        for (std::size_t a = 0; a < remapped.size(); ++a)
            if (remapped[a] != chip[a]) {
                ++differing;
                first = std::min(first, a);
            }
        ASSERT_GT(differing, 0);

        const WiringCheck check = VerifyWiring(cpu, wrong, chip);
        EXPECT_FALSE(check.Matches);
        EXPECT_EQ(check.DifferingBytes, differing);
        EXPECT_EQ(check.FirstDifference, std::int32_t(first));
        char where[64];
        std::snprintf(where, sizeof where, "the first at address 0x%05zX (remapped 0x%02X, chip image 0x%02X).",
                      first, unsigned(remapped[first]), unsigned(chip[first]));
        EXPECT_EQ(check.Reason, "Remapped through this wiring, the CPU image differs from the chip image in "
                                    + std::to_string(differing) + " of 4096 bytes, " + where);
    }
}

TEST_F(WiringVerificationTest, ImagesOfDifferentSizesNeverMatch)
{
    const std::vector<std::uint8_t> shorter(chip.begin(), chip.begin() + 2048);
    const WiringCheck check = VerifyWiring(cpu, wiring, shorter);
    EXPECT_FALSE(check.Matches);
    EXPECT_EQ(check.Reason, "The CPU image is 4096 bytes long and the chip image 2048 bytes, so no wiring can "
                            "turn one into the other.");
}

TEST_F(WiringVerificationTest, AWiringThatMovesBytesOutOfTheImageDoesNotMatch)
{
    BoardWiring tooLarge = NativeWiring(13);
    tooLarge.AddressSource[12] = 0;
    const WiringCheck check = VerifyWiring(cpu, tooLarge, chip);
    EXPECT_FALSE(check.Matches);
    EXPECT_NE(check.Reason.find("The pin setup does not fit this image"), std::string::npos) << check.Reason;
}

TEST_F(WiringVerificationTest, ImagesTheEngineCannotHoldDoNotMatch)
{
    const WiringCheck empty = VerifyWiring(std::vector<std::uint8_t>{}, NativeWiring(0), std::vector<std::uint8_t>{});
    EXPECT_FALSE(empty.Matches);
    EXPECT_EQ(empty.Reason, "The CPU image is empty, so there is nothing to remap.");

    try {
        VerifyWiring(folder / "missing.bin", wiring, chip);
        FAIL() << "a missing file was verified";
    } catch (const RemapError& error) {
        EXPECT_EQ(error.kind(), RemapError::Kind::LoadFailed);
        EXPECT_NE(std::string(error.what()).find("missing.bin"), std::string::npos) << error.what();
    }
}

TEST_F(WiringVerificationTest, TheTemporaryFileIsRemovedAgain)
{
    const TemporaryFolderOverride temporary(folder.Path());
    EXPECT_TRUE(VerifyWiring(cpu, wiring, chip).Matches);
    BoardWiring wrong = wiring;
    std::swap(wrong.DataSource[1], wrong.DataSource[2]);
    EXPECT_FALSE(VerifyWiring(cpu, wrong, chip).Matches);
    EXPECT_TRUE(folder.Entries().empty());
}

TEST_F(WiringVerificationTest, NoTemporaryFolderIsAWriteFailure)
{
    const TemporaryFolderOverride temporary(folder / "missing");
    try {
        VerifyWiring(cpu, wiring, chip);
        FAIL() << "verified without a temporary file";
    } catch (const RemapError& error) {
        EXPECT_EQ(error.kind(), RemapError::Kind::WriteFailed);
        EXPECT_NE(std::string(error.what()).find("temporary"), std::string::npos) << error.what();
    }
}

} // namespace
} // namespace romwire
