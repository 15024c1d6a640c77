#pragma once
// Errors of the script host that have no class of their own elsewhere.

#include "rtl/exception.h"

namespace host {

// A firm or project GUID that cannot name a folder: "'%s' is not a valid
// GUID".
RTL_DECLARE_EXCEPTION(EInvalidGUID, rtl::Exception)

} // namespace host

namespace host {

// A typed value read as a kind it does not hold: "Invalid class typecast".
RTL_DECLARE_EXCEPTION(EInvalidCast, rtl::Exception)

} // namespace host

namespace host {

// A folder the host needs could not be made: "Unable to create directory %s".
RTL_DECLARE_EXCEPTION(EFolderError, rtl::Exception)

} // namespace host

namespace host {

// GetFormVariable asked a template kind that keeps no selected record for
// its GUID, code or name.
RTL_DECLARE_EXCEPTION(EFormVariableError, rtl::Exception)

} // namespace host
