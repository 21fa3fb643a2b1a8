#include "ZVCore/UI/ZVImageSelect.h"
#include "Zorvane/ModuleProviders.h"

#ifdef ZV_HAS_OMBERLY
#include "Omberly/Rsrc.h"
#endif
#ifdef ZV_HAS_VELKOR
#include "Velkor/Rsrc.h"
#endif
#ifdef ZV_HAS_DRELL
#include "Drell/Rsrc.h"
#endif
#ifdef ZV_HAS_GORRAN
#include "Gorran/Rsrc.h"
#endif

namespace Zorvane {

// Apart from the provider table, which needs no Qt: the fuzz build reads every model's data
// through the table alone.
void addLibraryImages() {
#ifdef ZV_HAS_OMBERLY
  zv::ZVImageSelect::addImageSource(&Omberly::Rsrc::find);
#endif
#ifdef ZV_HAS_VELKOR
  zv::ZVImageSelect::addImageSource(&Velkor::Rsrc::find);
#endif
#ifdef ZV_HAS_DRELL
  zv::ZVImageSelect::addImageSource(&Drell::Rsrc::find);
#endif
#ifdef ZV_HAS_GORRAN
  zv::ZVImageSelect::addImageSource(&Gorran::Rsrc::find);
#endif
}

}  // namespace Zorvane
