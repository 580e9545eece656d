#pragma once
// Field validators of the operator record and of the delimited text reader. One
// process-wide error text: every validator clears it first and appends its message on
// failure; callers here use the boolean result and show messages of their own.
#include <QString>

namespace vela::ZNValid {

// 14 digits (separators ".", "-", "/" allowed) with valid check digits.
bool ValidCNPJ(const QString &cnpj, bool Requerid = false);
// More than one word, and the name rule.
bool ValidRazaoSocial(const QString &RazaoSocial, bool IsRequerido = false);
// Allowed characters only, no double spaces, more than one word. `NomeCampo` names the
// field in messages.
bool ValidNameStNome60(const QString &Name, const QString &NomeCampo);
// A date dd/MM/yyyy from 1900 on; empty only when canEmpty.
bool ValidDate(const QString &dateStr, bool canEmpty = false);

void ClearErrors();
QString GetErrors();
bool HasErrors();

}  // namespace vela::ZNValid
