/*
 * Times the insertion of movement rows through the Firebird client interfaces. One prepared
 * statement is executed once per row, reading from a single Message buffer whose layout comes from
 * the statement's input metadata. The function and Message share one status wrapper, which turns
 * engine errors into FbException; the handler releases what is still held and throws an Error with
 * the engine's text. For that, a pointer has to be set to null as soon as its object is given up.
 */
#include "NativeInsert.h"

#include "BenchFile.h"
#include "db/DBConnection.h"
#include "framework/Errors.h"

#include <firebird/Interface.h>

#include <QElapsedTimer>
#include <QFileInfo>
#include <cstring>

namespace vela::bench {
namespace {

using namespace Firebird;

QString StatusText(IStatus *status)
{
    char buffer[1024];
    const ISC_STATUS *cursor = status->getErrors();
    QString text;
    // Each call formats one message and moves the cursor on, returning 0 at the end, so the nested
    // causes come out one per line.
    while (fb_interpret(buffer, sizeof buffer, &cursor) > 0)
        text += QString::fromUtf8(buffer) + QLatin1Char('\n');
    return text.trimmed();
}

// The input message of the prepared insert: each parameter written in place.
class Message {
public:
    // Keeps the status by reference and the metadata as a plain pointer, so both have to stay
    // alive while parameters are written.
    Message(ThrowStatusWrapper &status, IMessageMetadata *meta) : FStatus(status), FMeta(meta)
    {
        FBuffer.resize(FMeta->getMessageLength(&FStatus));
    }

    // Cuts the value to the column's length in bytes. A varying column gets a two-byte length
    // before the text; otherwise the rest is filled with spaces, which also wipes a longer value
    // left by the previous row.
    void Text(unsigned index, const QByteArray &value)
    {
        unsigned char *field = Field(index);
        const unsigned length = FMeta->getLength(&FStatus, index);
        const unsigned size = std::min<unsigned>(static_cast<unsigned>(value.size()), length);
        if (FMeta->getType(&FStatus, index) == SQL_VARYING) {
            const ISC_USHORT prefix = static_cast<ISC_USHORT>(size);
            std::memcpy(field, &prefix, sizeof prefix);
            std::memcpy(field + sizeof prefix, value.constData(), size);
        } else {
            std::memcpy(field, value.constData(), size);
            std::memset(field + size, ' ', length - size);
        }
    }

    // `value` counts units of 10^-valueScale (cents: valueScale 2).
    void Number(unsigned index, qint64 value, int valueScale)
    {
        // Firebird reports two decimals as scale -2, hence the sign change. For such a column a
        // count of 7 becomes 700, while 1234 cents stay 1234; with no decimals in the column, 1234
        // cents would become 12.
        int scale = -FMeta->getScale(&FStatus, index);
        for (; scale > valueScale; --scale)
            value *= 10;
        for (; scale < valueScale; ++scale)
            value /= 10;
        unsigned char *field = Field(index);
        // The column's type decides how many bytes are written, and the rescaled value has to fit
        // that type. memcpy is used because a field in the byte buffer is reached through an
        // untyped offset.
        switch (FMeta->getType(&FStatus, index)) {
        case SQL_SHORT: {
            const ISC_SHORT v = static_cast<ISC_SHORT>(value);
            std::memcpy(field, &v, sizeof v);
            break;
        }
        case SQL_LONG: {
            const ISC_LONG v = static_cast<ISC_LONG>(value);
            std::memcpy(field, &v, sizeof v);
            break;
        }
        case SQL_INT64:
            std::memcpy(field, &value, sizeof value);
            break;
        default:
            throw Error(QStringLiteral("Tipo de parâmetro inesperado no piso nativo"));
        }
    }

    IMessageMetadata *Meta() const { return FMeta; }
    unsigned char *Data() { return FBuffer.data(); }

private:
    // Finding the field also clears its null indicator, so a parameter written through Text or
    // Number counts as not null.
    unsigned char *Field(unsigned index)
    {
        ISC_SHORT notNull = 0;
        std::memcpy(FBuffer.data() + FMeta->getNullOffset(&FStatus, index), &notNull, sizeof notNull);
        return FBuffer.data() + FMeta->getOffset(&FStatus, index);
    }

    ThrowStatusWrapper &FStatus;
    IMessageMetadata *FMeta;
    std::vector<unsigned char> FBuffer;
};

}  // namespace

double InsertMovementNative(const QString &path, const std::vector<MovementRow> &rows, const QString &trimestre)
{
    // Comes before the first call into the Firebird client, which reads its environment when it
    // starts.
    PrepareEmbeddedEngineEnvironment();
    IMaster *master = fb_get_master_interface();
    ThrowStatusWrapper status(master->getStatus());
    IAttachment *attachment = nullptr;
    ITransaction *transaction = nullptr;
    IStatement *statement = nullptr;
    IMessageMetadata *meta = nullptr;
    IXpbBuilder *dpb = nullptr;
    double seconds = 0;
    try {
        dpb = master->getUtilInterface()->getXpbBuilder(&status, IXpbBuilder::DPB, nullptr, 0);
        dpb->insertString(&status, isc_dpb_user_name, "SYSDBA");
        dpb->insertString(&status, isc_dpb_lc_ctype, "UTF8");
        const QByteArray file = QFileInfo(path).absoluteFilePath().toUtf8();
        attachment = master->getDispatcher()->attachDatabase(&status, file.constData(), dpb->getBufferLength(&status),
                                                             dpb->getBuffer(&status));
        // Started after attaching; the time also covers starting the transaction and freeing the
        // statement.
        QElapsedTimer timer;
        timer.start();
        transaction = attachment->startTransaction(&status, 0, nullptr);
        // The parameters have no names here: the indexes passed to Text and Number below follow
        // this column list, starting at 0. A change in the columns has to be repeated there.
        statement = attachment->prepare(
            &status, transaction, 0,
            "INSERT INTO ASSISTENCIAL_UF (ID_OPERADORA, ID_TRIMESTRE, ID_TIPO_CONTRATACAO, ID_SEGMENTACAO, "
            "ID_TRIMESTRE_OCORRENCIA, ID_UF, ID_ITEM, ID_SEQUENCIA, TOTAL_EVENTO_OCORRIDO, "
            "TOTAL_BENEFICIARIO_FORA_PERIO, TOTAL_DESPESA_LIQUIDA) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            SQL_DIALECT_V6, IStatement::PREPARE_PREFETCH_METADATA);
        meta = statement->getInputMetadata(&status);
        Message message(status, meta);
        // Operator and quarter are written once and stay in the buffer, since the loop overwrites
        // only fields 2 to 10.
        message.Text(0, kOperadora.toUtf8());
        message.Text(1, trimestre.toUtf8());
        for (const MovementRow &row : rows) {
            message.Number(2, row.tipo, 0);
            message.Number(3, row.segmentacao, 0);
            message.Text(4, row.ocorrencia.toUtf8());
            message.Text(5, row.uf.toUtf8());
            message.Text(6, row.item.toUtf8());
            message.Text(7, row.sequencia.toUtf8());
            message.Number(8, row.eventos, 0);
            message.Number(9, row.beneficiarios, 0);
            // The expense is already in cents, hence scale 2; the two counts before it are whole
            // numbers.
            message.Number(10, row.despesa, 2);
            statement->execute(&status, transaction, meta, message.Data(), nullptr, nullptr);
        }
        // On success free, commit and detach also release their interface, so each pointer is
        // cleared at once; otherwise the handler below would release it a second time.
        statement->free(&status);
        statement = nullptr;
        transaction->commit(&status);
        transaction = nullptr;
        // Read after the commit, so that the work of making the rows permanent is counted.
        seconds = timer.nsecsElapsed() / 1e9;
        meta->release();
        meta = nullptr;
        attachment->detach(&status);
        attachment = nullptr;
        dpb->dispose();
    } catch (const FbException &error) {
        const QString text = StatusText(error.getStatus());
        // Only what is still set is released, with the statement and the transaction going before
        // the attachment they belong to.
        if (meta)
            meta->release();
        if (statement)
            statement->release();
        if (transaction)
            transaction->release();
        if (attachment)
            attachment->release();
        if (dpb)
            dpb->dispose();
        throw Error(QStringLiteral("Piso nativo: ") + text);
    }
    return seconds;
}

}  // namespace vela::bench
