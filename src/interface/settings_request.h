// The settings record as a request: the one place where the exports hand
// the shared record over to the reentrant core.
#ifndef KVRA2_SETTINGS_REQUEST_H
#define KVRA2_SETTINGS_REQUEST_H

#include "core/symbol_request.h"

namespace kvra2 {

SymbolRequest requestFromSettings();

}  // namespace kvra2

#endif
