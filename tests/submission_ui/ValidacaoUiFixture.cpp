// The main-window fixture of the validation screens, built into this test program as it is.
#include "validation_ui/ValidacaoUiFixture.cpp"
