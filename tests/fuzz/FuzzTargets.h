#pragma once
// Fuzz entry points for the readers of outside files: the delimited movement reader and the
// submission-file converter. Each takes arbitrary bytes and must neither crash nor hang.
#include <cstddef>
#include <cstdint>

namespace vela::fuzz {

void DelimitedReader(const uint8_t *data, size_t size);
void SubmissionConverter(const uint8_t *data, size_t size);

}  // namespace vela::fuzz
