#pragma once
// The support mailbox: where the mail settings test and the backups sent to support go.
// A setting: the application variable "email_suporte", else the key OPTIONS/EMAILSUPORTE
// of the settings file, else the maker's support address.
#include <QString>

namespace vela {

QString EmailSuporte();

}  // namespace vela
