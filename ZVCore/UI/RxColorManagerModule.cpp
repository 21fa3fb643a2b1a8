// Apart from the rest of the colour manager: the module description's header is costly to
// parse, and only this constructor needs it.
#include "ZVAPI/Editors/BasicModuleTruss.h"
#include "ZVCore/UI/RxColorManager.h"

namespace zv {

RxColorManager::RxColorManager(const ModuleTruss& moduleTruss) : RxColorManager(moduleTruss.colorGuide()) {}

}  // namespace zv
