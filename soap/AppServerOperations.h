// The operations of the maker's application server, which both of its SOAP interfaces begin
// with: every result a Variant but that of AS_Execute.
#pragma once

#include "SoapTable.h"

namespace soap {

inline constexpr OperationRow kAppServerOperations[] = {
    {nullptr, "AS_ApplyUpdates",
     "ProviderName WideString, const Delta Variant, MaxErrors Integer, var OwnerData Variant, "
     "out ErrorCount Integer",
     "Variant"},
    {nullptr, "AS_GetRecords",
     "ProviderName WideString, Count Integer, Options Integer, CommandText WideString, "
     "var Params Variant, var OwnerData Variant, out RecsOut Integer",
     "Variant"},
    {nullptr, "AS_DataRequest", "ProviderName WideString, const Data Variant", "Variant"},
    {nullptr, "AS_GetProviderNames", "", "Variant"},
    {nullptr, "AS_GetParams", "ProviderName WideString, var OwnerData Variant", "Variant"},
    {nullptr, "AS_RowRequest",
     "ProviderName WideString, const Row Variant, RequestType Integer, var OwnerData Variant",
     "Variant"},
    {nullptr, "AS_Execute",
     "ProviderName WideString, CommandText WideString, var Params Variant, var OwnerData Variant",
     nullptr},
};

}  // namespace soap
