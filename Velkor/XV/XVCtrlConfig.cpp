// The XV-5080's editor configuration: its wave groups, part menus, the trusses of its
// performance, voice and multi-effect, and its 32 parts.

#include "Velkor/XV/XVPerf.h"
#include "ZVAPI/VelkorWerkFactories.h"

namespace Velkor::XV {

const CtrlConfig& xv5080CtrlConfig() {
  static const CtrlConfig config{
      .waveGroupOptions = xv5080WaveGroupOptions(),
      .partConfig = xv5080PartConfig(),
      .perfTruss = xv5080PerfWerk()->truss(),
      .voiceTruss = xv5080VoiceWerk()->truss(),
      .fxTruss = xv5080FXWerk()->truss(),
      .partCount = 32,
  };
  return config;
}

}  // namespace Velkor::XV
