#pragma once

// The XV multi-effect types: what each of the block's 32 generic slots means under a type,
// how it is labelled and shown, and which slots the control assigns may address.

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "ZVAPI/Parameters/Parm.h"

namespace Velkor::XV {

struct FXParam {
  std::string label;
  zv::ParmSpan span;
};

/// One multi-effect type. Slots keep the device's numbers, so a type may skip one.
struct FX {
  std::string name;
  std::map<int, FXParam> params;
  std::vector<int> dests;
  /// 0 "Off", then the label of each destination slot in menu order; always derived.
  std::map<int, std::string> destOptions;

  FX(std::string name, std::map<int, FXParam> params, std::vector<int> dests);

  /// The 91 types; the index is the stored type value.
  static const std::vector<FX>& all();
  /// The type a stored value names, or nullptr: values from files and devices may name none.
  static const FX* lookup(int typeValue);
  /// Menu text of a type of a fixed menu (0…90): "26: OD → Chorus".
  static std::string numberedName(int i);

  static const std::vector<std::string>& noteValues();
  static const std::vector<std::string>& eqFreqs();
  static const std::vector<std::string>& jdManualFreqs();

  // Builders. Every stored range starts at the neutral 32768.
  static zv::ParmSpan optionsSpan(const std::vector<std::string>& list);
  static zv::ParmSpan optionsSpan(const std::function<std::vector<std::string>()>& list);
  static zv::ParmSpan optionsSpan(int count, const std::function<std::string(int)>& text);
  static zv::ParmSpan optionsSpan(const std::vector<std::string>& list, int max);
  static zv::ParmSpan rngSpan(int max, int dispOff);
  static zv::ParmSpan piecewiseSpan(const std::vector<std::pair<float, float>>& breaks, int max);
  /// Rates in steps of `step` from 32769, then the note values.
  static zv::ParmSpan rateNoteSpan(float step);

  // Shared spans, each built once on first use.
  static const zv::ParmSpan& gainSpan();
  static const zv::ParmSpan& eqFreqSpan();
  static const zv::ParmSpan& dampFreqSpan();
  static const zv::ParmSpan& eqQSpan();
  static const zv::ParmSpan& panSpan();
  static const zv::ParmSpan& rateSpan();
  static const zv::ParmSpan& filterTypeSpan();
  static const zv::ParmSpan& coarseSpan();
  static const zv::ParmSpan& fineSpan();
  static const zv::ParmSpan& feedbackSpan();
  static const zv::ParmSpan& balanceSpan();
  static const zv::ParmSpan& phaseSpan();
  static const zv::ParmSpan& delay500Span();
  static const zv::ParmSpan& preDelaySpan();
  static const zv::ParmSpan& manualFreqSpan();
  static const zv::ParmSpan& offOnSpan();
  static const zv::ParmSpan& vowelSpan();
  static const zv::ParmSpan& postGainSpan();
  static const zv::ParmSpan& ratioSpan();
  static const zv::ParmSpan& outputModeSpan();
  static const zv::ParmSpan& modWaveSpan();
  static const zv::ParmSpan& accelSpan();
  static const zv::ParmSpan& midQSpan();
  static const zv::ParmSpan& speakerTypeSpan();
  static const zv::ParmSpan& ampTypeSpan();
  static const zv::ParmSpan& gtrAmpTypeSpan();
  static const zv::ParmSpan& odDistSpan();
  static const zv::ParmSpan& choFlgSpan();
  static const zv::ParmSpan& isolatorSpan();
  static const zv::ParmSpan& span127();
  static const zv::ParmSpan& stepRateSpan();
  static const zv::ParmSpan& rateNoteSpan();
  static const zv::ParmSpan& stepRateNoteSpan();
  static const zv::ParmSpan& tapDelaySpan();
  static const zv::ParmSpan& ctrlDelaySpan();
  static const zv::ParmSpan& gateTimeSpan();
  static const zv::ParmSpan& delay1800Span();
  static const zv::ParmSpan& delay900Span();
  static const zv::ParmSpan& delay3000Span();
  static const zv::ParmSpan& delay1500Span();
  /// 0 … 1000 ms, then the note values: the chorus delay's three taps.
  static const zv::ParmSpan& delay1000Span();
  static const zv::ParmSpan& azimuthSpan();
};

}  // namespace Velkor::XV
