// Each XV model's editor configuration: its wave groups, part menus, the trusses of its
// performance, voice and multi-effect (the very werks its editor holds), and its part count.

#include "Velkor/XV/XVModels.h"
#include "Velkor/XV/XVModule.h"
#include "Velkor/XV/XVPerf.h"
#include "ZVAPI/AddressMap/VelkorWerkFactories.h"

namespace Velkor::XV {

namespace {

// Gathers a model's option maps, part menus, trusses and part count into one CtrlConfig. The
// accessors below each build theirs on first call and then return the same object, except the
// XV-5080's, which forwards to the one in XV. The werk refs are dereferenced here, so they must
// not be null.
CtrlConfig makeConfig(const OptionMap& waveGroups, const Perf::Part::Config& parts, const MultiWerkRef& perf, const MultiWerkRef& voice,
                      const SingleWerkRef& fx, int partCount) {
  return {
      .waveGroupOptions = waveGroups,
      .partConfig = parts,
      .perfTruss = perf->truss(),
      .voiceTruss = voice->truss(),
      .fxTruss = fx->truss(),
      .partCount = partCount,
  };
}

}  // namespace

const CtrlConfig& xv5080CtrlConfig() {
  static const CtrlConfig config =
      makeConfig(xv5080WaveGroupOptions(), xv5080PartConfig(), xv5080PerfWerk(), xv5080VoiceWerk(), xv5080FXWerk(), 32);
  return config;
}

}  // namespace Velkor::XV

const Velkor::XV::CtrlConfig& Velkor::XV5080::ctrlConfig() { return XV::xv5080CtrlConfig(); }

const Velkor::XV::CtrlConfig& Velkor::XV2020::ctrlConfig() {
  // Unqualified names such as partConfig and perfWerk resolve in Velkor::XV2020, because the
  // function being defined belongs there. The count of 16 has to agree with the one given to the
  // editor.
  static const XV::CtrlConfig config = XV::makeConfig(waveGroupOptions(), partConfig(), perfWerk(), voiceWerk(), fxWerk(), 16);
  return config;
}

const Velkor::XV::CtrlConfig& Velkor::XV3080::ctrlConfig() {
  static const XV::CtrlConfig config = XV::makeConfig(waveGroupOptions(), partConfig(), perfWerk(), voiceWerk(), fxWerk(), 16);
  return config;
}

const Velkor::XV::CtrlConfig& Velkor::XV5050::ctrlConfig() {
  static const XV::CtrlConfig config =
      XV::makeConfig(XV::xvSRXWaveGroupOptions(), partConfig(), perfWerk(), voiceWerk(), fxWerk(), 16);
  return config;
}
