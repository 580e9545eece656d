#pragma once
// A setting of the installation: the application variable of that name when set, else the
// key of the settings file's OPTIONS section; empty when neither gives a value.
#include <QString>

namespace vela {

QString ConfiguracaoInstalacao(const QString &variavel, const QString &chaveOpcoes);

}  // namespace vela
