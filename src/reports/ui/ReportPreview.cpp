#include "reports/ui/ReportPreview.h"

#include "framework/ui/ZNWindows.h"
#include "mail/SmtpClient.h"
#include "reports/ZNReportLib.h"
#include "reports/ui/ZNfrmFastReport.h"

namespace vela::TVELALib {

void ReportPreview(std::shared_ptr<TReport> report, const QString &fileName, QWidget *parent)
{
    TZNReport wrapper(std::move(report), fileName);
    // Without a readable options row (no data file open) mail is simply not configured.
    try {
        wrapper.FFrom = TKRLib::ConfigurarMailAddress();
        wrapper.FClientSMTP = TKRLib::ConfigurarSMTP();
    } catch (const std::exception &) {
        wrapper.FClientSMTP = std::make_shared<TSmtpClient>();
    }
    TZNfrmFastReport preview(wrapper, parent ? parent : ZNWindows::MainWindow());
    preview.resize(1000, 720);
    ZNWindows::ExecModal(preview);
}

}  // namespace vela::TVELALib
