#pragma once
// A seam for the tests of interrupted work: when VELA_TEST_PAUSE_AT names `etapa`, the
// program writes the marker file VELA_TEST_PAUSE_MARKER (its process id inside) and waits
// while the file exists, for at most two minutes. A test then kills the program at a point
// it knows, or removes the marker to let it go on. Without the variables it does nothing.
namespace vela {

void PausaDeTeste(const char *etapa);

}  // namespace vela
