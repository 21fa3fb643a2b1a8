// The JSON settings truss: any data reads (as an empty map when it is not a JSON object of
// integers), and what it writes reads back to the same settings.

#include "FuzzTarget.h"
#include "ZVAPI/Trusses/JSONPatchTruss.h"

ZV_FUZZ_TARGET(json_settings) {
  const auto& truss = *zv::ChannelSettingsTruss();
  const auto body = truss.bodyData(zv::Bytes(input.begin(), input.end()));
  const zv::Bytes written = truss.fileData(body);
  ZV_FUZZ_CHECK(truss.bodyData(written) == body);
}
