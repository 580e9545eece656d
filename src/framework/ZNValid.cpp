/*
 * Checks typed text for company numbers, names and dates, and keeps the reason for a refusal in a
 * text and a flag shared by the whole process. A validator clears both, then stops at the first
 * test that fails; Fail stores the message and gives back the false result. The text must be read
 * before another validator runs. ValidDate reports by its result alone.
 */
#include "framework/ZNValid.h"

#include "framework/Errors.h"
#include "framework/ZNString.h"

#include <QDate>
#include <QStringList>

namespace vela::ZNValid {
namespace {

QString gErrors;
bool gHasErrors = false;

bool Fail(const QString &message)
{
    gErrors += message;
    gHasErrors = true;
    return false;
}

QString RequiredMessage(const QString &field)
{
    return QStringLiteral("O preenchimento do campo ") + field + QStringLiteral(" é obrigatório");
}

// Check digit of the first `count` digits: weights count-7 down to 2, then 9 down to 2.
int CNPJDigit(const QString &digits, int count)
{
    // With 12 digits the weights start at 5, with 13 at 6, so that the last digit weighs 2. Twelve
    // ones sum to 58, remainder 3, digit 8; with that 8 appended the thirteen digits sum to 78,
    // remainder 1, digit 0.
    int weight = count - 7;
    int sum = 0;
    for (int i = 0; i < count; ++i) {
        sum += digits.at(i).digitValue() * weight;
        weight = weight == 2 ? 9 : weight - 1;
    }
    const int remainder = sum % 11;
    // Remainders 0 and 1 would give 11 and 10, which are not single digits.
    return remainder < 2 ? 0 : 11 - remainder;
}

bool AllowedNameChar(QChar c)
{
    static const QString accented = QStringLiteral("ÀÁÂÃÄÇÈÉÊËÍÓÔÕÖÚÜàáâãäçèéêëíóôõöúü");
    static const QString symbols = QStringLiteral(" &'+,-./\\]");
    const ushort code = c.unicode();
    if ((code >= '0' && code <= '9') || (code >= 'A' && code <= 'Z') || (code >= 'a' && code <= 'z'))
        return true;
    return symbols.contains(c) || accented.contains(c);
}

}  // namespace

void ClearErrors()
{
    gErrors.clear();
    gHasErrors = false;
}

QString GetErrors() { return gErrors; }

bool HasErrors() { return gHasErrors; }

bool ValidCNPJ(const QString &cnpj, bool Requerid)
{
    ClearErrors();
    if (cnpj.isEmpty() && Requerid)
        return Fail(RequiredMessage(QStringLiteral("CNPJ")));
    // Separators count here: "12.345.678/901" has 14 characters and passes with 11 digits. An
    // empty text that is not required also ends here.
    if (cnpj.size() <= 13)
        return Fail(QStringLiteral("CNPJ inválido, deve ter no minímo 14 dígitos."));
    const QString invalid = QStringLiteral("O CNPJ ") +
                            ZNString::FormatMaskText(cnpj, QStringLiteral("##.###.###.####/##;0")) +
                            QStringLiteral(" é inválido.");
    QString digits = cnpj;
    digits.remove(QLatin1Char('.')).remove(QLatin1Char('-')).remove(QLatin1Char('/'));
    // Zeros pass the check-digit rule; they are refused whether typed with separators or not.
    if (digits == QLatin1String("00000000000000"))
        return Fail(invalid);
    // CNPJDigit reads twelve positions with at(), so they must exist. Other wrong lengths fail the
    // last comparison, as expected holds fourteen digits.
    if (digits.size() < 12)
        return Fail(invalid);
    for (QChar c : digits) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return Fail(invalid);
    }
    QString expected = digits.left(12);
    expected += QString::number(CNPJDigit(expected, 12));
    // Computed over the first check digit, so that one must already be appended.
    expected += QString::number(CNPJDigit(expected, 13));
    return expected == digits ? true : Fail(invalid);
}

bool ValidRazaoSocial(const QString &RazaoSocial, bool IsRequerido)
{
    ClearErrors();
    if (RazaoSocial.isEmpty())
        return IsRequerido ? Fail(RequiredMessage(QStringLiteral("Razão Social"))) : true;
    // Trimmed first, so that a space at either end does not pass for a gap between words.
    if (!RazaoSocial.trimmed().contains(QLatin1Char(' ')))
        return Fail(QStringLiteral("Razão Social deve ter mais de uma palavra."));
    return ValidNameStNome60(RazaoSocial, QStringLiteral("Nome"));
}

bool ValidNameStNome60(const QString &Name, const QString &NomeCampo)
{
    ClearErrors();
    const QString informado = kLineBreak + QStringLiteral("Informado: ") + Name;
    for (QChar c : Name) {
        if (!AllowedNameChar(c))
            return Fail(QStringLiteral("Caractere \"") + c + QStringLiteral("\" inválido no ") + NomeCampo +
                        QLatin1Char('.') + informado);
    }
    if (Name.contains(QStringLiteral("  ")))
        return Fail(QStringLiteral("Mais de um espaço entre palavras e/ou espaços no final ou início do ") + NomeCampo +
                    QLatin1Char('.') + informado);
    int words = 0;
    // Double spaces are already refused, so an empty piece comes from a single space at either
    // end: "Ana " counts as one word.
    for (const QString &piece : Name.split(QLatin1Char(' '))) {
        if (!piece.trimmed().isEmpty())
            ++words;
    }
    if (words > 1)
        return true;
    return Fail(NomeCampo + QStringLiteral(" deve ter mais de uma palavra.") + informado);
}

bool ValidDate(const QString &dateStr, bool canEmpty)
{
    ClearErrors();
    const QString text = dateStr.trimmed();
    if (text.isEmpty())
        return canEmpty;
    // The program's date format is fixed (dd/MM/yyyy), whatever the machine's locale.
    QDate date = QDate::fromString(text, QStringLiteral("dd/MM/yyyy"));
    // Lets in a day or month without its leading zero, such as 5/3/2024; 31/02/2024 fails both
    // formats.
    if (!date.isValid())
        date = QDate::fromString(text, QStringLiteral("d/M/yyyy"));
    return date.isValid() && date.year() >= 1900;
}

}  // namespace vela::ZNValid
