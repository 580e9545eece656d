// libFuzzer entry: arbitrary bytes as a submission file given to the converter.
#include "FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    vela::fuzz::SubmissionConverter(data, size);
    return 0;
}
