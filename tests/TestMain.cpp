// main() of every test program: the files the tests make the game write go through the durable writer the
// game itself installs, so what a test sees on disk is what a player's machine would get.

#include <gtest/gtest.h>

#include "platform/engine/DurableFiles.h"
#include "platform/os/PosixDurableFiles.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    gr::PosixDurableFiles files;
    gr::DurableFiles::Install(&files);
    const int result = RUN_ALL_TESTS();
    gr::DurableFiles::Install(nullptr);
    return result;
}
