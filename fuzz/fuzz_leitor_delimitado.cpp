// libFuzzer entry: arbitrary bytes as a movement file read by the delimited reader.
#include "FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    vela::fuzz::DelimitedReader(data, size);
    return 0;
}
