#pragma once
// The backup file format: the complete bytes of a file as one zlib stream (RFC 1950) at
// level 9. Both routines write to a temporary file beside the target and put it in place
// only when it is complete, so that a failure never leaves a half-written target.
#include "framework/SinalCancelamento.h"

#include <QString>
#include <QtGlobal>
#include <atomic>

namespace vela::ZNCompress {

// Shared between a copy running on a worker thread and the thread that waits for it.
struct TCompressProgress {
    std::atomic<qint64> FBytesTotal{0};
    std::atomic<qint64> FBytesDone{0};
    std::atomic<bool> FCancel{false};
    // When given, a pause of it holds the copy between two blocks, and its cancel stops it.
    TSinalCancelamento *FSinal = nullptr;
};

// The cancel request was honoured; nothing was written under the target's name.
class CanceledError : public std::exception {
public:
    const char *what() const noexcept override { return "canceled"; }
};

// "O arquivo "<path>" não foi encontrado!"
QString MensagemArquivoNaoEncontrado(const QString &path);

// Compresses `source` into `target`, replacing it. A missing source raises the "não foi
// encontrado" error; any other failure raises "Não foi possível compactar o arquivo ...".
void CompactarArquivo(const QString &source, const QString &target, TCompressProgress *progress = nullptr);

// Inflates the stream in `source` into `target`, replacing it. A stream that is damaged,
// truncated or followed by other bytes fails without touching `target`.
void DescompactarArquivo(const QString &source, const QString &target, TCompressProgress *progress = nullptr);

}  // namespace vela::ZNCompress
