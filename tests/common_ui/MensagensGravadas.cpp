/*
 * Copies the text or the caption of each message box the seam has recorded, in the seam's order,
 * into lists that stay valid after the records are cleared.
 */
#include "common_ui/MensagensGravadas.h"

#include "framework/ui/ZNWindows.h"

namespace vela::test {

QStringList MensagensGravadas()
{
    QStringList texts;
    for (const TMessageRecord &record : TZNDialogSeam::Messages())
        texts << record.text;
    return texts;
}

QStringList TitulosGravados()
{
    QStringList captions;
    for (const TMessageRecord &record : TZNDialogSeam::Messages())
        captions << record.caption;
    return captions;
}

}  // namespace vela::test
