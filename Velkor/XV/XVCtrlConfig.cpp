// Each XV model's editor configuration: its wave groups, part menus, the trusses of its
// performance, voice and multi-effect (the very werks its editor holds), and its part count.

#include "Velkor/XV/XVModels.h"
#include "Velkor/XV/XVModule.h"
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

const Velkor::XV::CtrlConfig& Velkor::XV5080::ctrlConfig() { return XV::xv5080CtrlConfig(); }

const Velkor::XV::CtrlConfig& Velkor::XV2020::ctrlConfig() {
  static const XV::CtrlConfig config{
      .waveGroupOptions = waveGroupOptions(),
      .partConfig = partConfig(),
      .perfTruss = perfWerk()->truss(),
      .voiceTruss = voiceWerk()->truss(),
      .fxTruss = fxWerk()->truss(),
      .partCount = 16,
  };
  return config;
}

const Velkor::XV::CtrlConfig& Velkor::XV3080::ctrlConfig() {
  static const XV::CtrlConfig config{
      .waveGroupOptions = waveGroupOptions(),
      .partConfig = partConfig(),
      .perfTruss = perfWerk()->truss(),
      .voiceTruss = voiceWerk()->truss(),
      .fxTruss = fxWerk()->truss(),
      .partCount = 16,
  };
  return config;
}

const Velkor::XV::CtrlConfig& Velkor::XV5050::ctrlConfig() {
  static const XV::CtrlConfig config{
      .waveGroupOptions = XV::xvSRXWaveGroupOptions(),
      .partConfig = partConfig(),
      .perfTruss = perfWerk()->truss(),
      .voiceTruss = voiceWerk()->truss(),
      .fxTruss = fxWerk()->truss(),
      .partCount = 16,
  };
  return config;
}
