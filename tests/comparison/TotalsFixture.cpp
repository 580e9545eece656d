// The totals fixture's definitions, built into this test program as they are.
#include "totals/TotalsFixture.cpp"
