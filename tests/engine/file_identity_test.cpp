// SPDX-License-Identifier: GPL-3.0-or-later
// File identities: one file by every path that reaches it, and two files
// of equal bytes told apart.

#include "file_identity.h"
#include "test_files.h"

#include <gtest/gtest.h>

namespace romwire {
namespace {

TEST(FileIdentityTest, OneFileByEveryPathAndTwoFilesApart)
{
    const test::TempFolder folder;
    std::filesystem::create_directory(folder / "sub");
    test::WriteFile(folder / "a.bin", {1, 2, 3});
    test::WriteFile(folder / "b.bin", {1, 2, 3});
    std::filesystem::create_hard_link(folder / "a.bin", folder / "link.bin");

    const std::optional<FileIdentity> a = IdentityOfFile(folder / "a.bin");
    ASSERT_TRUE(a.has_value());
    EXPECT_EQ(IdentityOfFile(folder / "sub" / ".." / "a.bin"), a);
    EXPECT_EQ(IdentityOfFile(folder / "link.bin"), a);
    EXPECT_NE(IdentityOfFile(folder / "b.bin"), a);
    EXPECT_EQ(IdentityOfFile(folder / "missing.bin"), std::nullopt);
}

} // namespace
} // namespace romwire
