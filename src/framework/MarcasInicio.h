#pragma once
// Start-up timing for the benchmark. With VELA_TEMPOS_INICIO set, each mark writes
// "vela-inicio <name> <ms>" to stderr (milliseconds since the first mark), and the
// benchmark times the lines as they arrive; with the value "sair" the program also ends
// once it is ready. Without the variable a mark costs one cached test.
namespace vela::MarcasInicio {

void Marcar(const char *nome);
// The last mark: the program is ready for the user.
void Pronto();
// Whether the program should end at Pronto() (VELA_TEMPOS_INICIO=sair).
bool SairAoFicarPronto();

}  // namespace vela::MarcasInicio
