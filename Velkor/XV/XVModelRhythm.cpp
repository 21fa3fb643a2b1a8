// The rhythm sets of the XV-2020, XV-3080 and XV-5050: the family's set over each model's
// effects and output lists. All of them read the initial file "xv5050-rhythm".

#include "Velkor/XV/XVModels.h"
#include "Velkor/XV/XVRhythm.h"
#include "ZVAPI/AddressMap/VelkorWerkFactories.h"

namespace Velkor {

const XV::MultiWerkRef& XV2020::rhythmWerk() {
  static const XV::MultiWerkRef werk = XV::xvRhythmWerk(*XV::xvRhythmCommonWerk(commonOutAssignOptions()), *fxWerk(), *chorusWerk(),
                                                        *reverbWerk(), toneOutAssignOptions());
  return werk;
}

const XV::MultiWerkRef& XV3080::rhythmWerk() {
  static const XV::MultiWerkRef werk = XV::xvRhythmWerk(*XV::xvRhythmCommonWerk(commonOutAssignOptions()), *fxWerk(), *chorusWerk(),
                                                        *reverbWerk(), toneOutAssignOptions());
  return werk;
}

const XV::MultiWerkRef& XV5050::rhythmWerk() {
  static const XV::MultiWerkRef werk = XV::xvRhythmWerk(*XV::xvRhythmCommonWerk(XV::xvVoiceOutAssignOptions()), *fxWerk(), *chorusWerk(),
                                                        *reverbWerk(), XV::xvToneOutAssignOptions());
  return werk;
}

}  // namespace Velkor
