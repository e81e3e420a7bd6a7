// main() of gr_bench: the saves the benchmarks make go through the durable writer the game installs, so
// their times include the syncs a player's machine pays.

#include <benchmark/benchmark.h>

#include "platform/engine/DurableFiles.h"
#include "platform/os/PosixDurableFiles.h"

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    gr::PosixDurableFiles files;
    gr::DurableFiles::Install(&files);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    gr::DurableFiles::Install(nullptr);
    return 0;
}
