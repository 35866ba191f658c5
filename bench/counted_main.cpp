// The game's executable with every heap allocation counted, for frame_bench's allocation figures.
#include "app/Launch.h"
#include "app/PlayAllocations.h"
#include "bench/AllocationCounter.h"

int main(int argc, char** argv) {
    PlayAllocations::InstallCounter(&zvbench::AllocationCount);
    return LaunchFromCommandLine(argc, argv);
}
