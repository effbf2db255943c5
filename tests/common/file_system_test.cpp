/*
 * Checks that a file system query gives an empty name when it fails.
 */
#include "common/file_system.h"

#include <gtest/gtest.h>

using korvel::common::GETFILESYSTEM;

TEST(FileSystem, FailedQueryGivesEmptyName) {
    EXPECT_EQ(GETFILESYSTEM(""), "");
    EXPECT_EQ(GETFILESYSTEM("/no/such/folder/"), "");
    EXPECT_NE(GETFILESYSTEM("/"), "UDF");
}
