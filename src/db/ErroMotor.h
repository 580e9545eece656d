#pragma once
// What an engine's message (Firebird's, gbak's) means, in the program's words. The engine
// speaks English; the user reads a Portuguese sentence first and the engine's text after it.
#include <QString>

namespace vela {

enum class TTipoErroMotor {
    Outro,
    ArquivoAusente,       // the data file is not there
    SistemaNegou,         // the operating system refused the file (its permissions)
    LoginRecusado,        // the server does not know this user and password
    SemPermissao,         // the server's user has no rights on the data file
    AcessoRestrito,       // the server's DatabaseAccess does not serve that folder
    ServidorInacessivel,  // nothing answers at that address and port
    DiscoCheio,
};

TTipoErroMotor ClassificarErroMotor(const QString &texto);
// The sentence for an engine message of a known kind; empty for any other.
QString ExplicacaoErroMotor(TTipoErroMotor tipo);
// The sentence first, then the engine's text, when the text is of a known kind and does not
// carry its sentence yet; otherwise the text as it is.
QString ComExplicacao(const QString &texto);

}  // namespace vela
