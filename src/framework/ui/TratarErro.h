#pragma once
// Runs a screen's operation and shows what it raises in the error box, so that no
// exception crosses the window's event loop; the screen stays as it is.
#include "framework/Errors.h"
#include "framework/ui/ZNWindows.h"

#include <exception>

namespace vela {

// True when the operation ended without an error.
template <class Operacao> bool TratarErro(QWidget *parent, Operacao &&operacao)
{
    try {
        operacao();
        return true;
    } catch (const Error &error) {
        ZNWindows::Error(error.message(), QString(), parent);
    } catch (const std::exception &error) {
        ZNWindows::Error(QString::fromUtf8(error.what()), QString(), parent);
    }
    return false;
}

}  // namespace vela
