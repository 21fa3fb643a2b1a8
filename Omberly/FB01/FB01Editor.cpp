// The FB-01's editor description: the current performance, one voice per instrument, the two
// user voice banks and the performance bank, how each is asked for and sent, and which MIDI
// channel each plays on.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Omberly/FB01/FB01.h"
#include "Omberly/FB01/FB01Midi.h"
#include "ZVAPI/Editors/BasicEditorTruss.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"

namespace Omberly::FB01 {

using namespace zv;
using namespace zv::sp;
using T = ByteTransform;

namespace {

constexpr int instruments = 8;
constexpr int userBanks = 2;
// The instrument takes no edits faster than this, ...
constexpr int throttle = 30;
// ... a changed byte or a name character every 10 ms, a whole voice every 100 ms ...
constexpr int pause = 10;
constexpr int voicePause = 100;
// ... and this many changes or more are cheaper as the whole voice.
constexpr int coalesce = 8;

// The reply is collected until the path's whole file has arrived.
FetchTransform request(std::initializer_list<std::uint8_t> payload) { return FetchTransform::singleFetch(sysexData(T::const_(Bytes(payload)))); }

}  // namespace

namespace Voice {

const MidiTransform& patchTransform(int instrument) {
  using Fn = MidiTransformFn<SinglePatchTruss>;
  static const std::vector<MidiTransform> transforms = [] {
    std::vector<MidiTransform> out;
    for (int n = 0; n < instruments; ++n) {
      out.push_back(MidiTransform::single(
          throttle, Fn::patch(coalesce, paramData(n), Fn::Whole::patch(sysexData(n), voicePause), Fn::Name::nameParms(nameData(n), pause))));
    }
    return out;
  }();
  return transforms.at(static_cast<std::size_t>(instrument));
}

const MidiTransform& bankTransform(int bank) {
  using Fn = MidiTransformFn<SinglePatchTruss>;
  static const std::vector<MidiTransform> transforms = [] {
    std::vector<MidiTransform> out;
    for (int n = 0; n < userBanks; ++n) {
      out.push_back(MidiTransform::single(throttle, Fn::wholeBank(Fn::WholeBank::bank(bankSysexData(n), pause))));
    }
    return out;
  }();
  return transforms.at(static_cast<std::size_t>(bank));
}

}  // namespace Voice

const std::shared_ptr<const BasicEditorTruss>& editorTruss() {
  static const std::shared_ptr<const BasicEditorTruss> truss = [] {
    const SynthPath perfBank{bank, perf};
    TrussList trusses{{{global}, ChannelSettingsTruss()}, {{perf}, Perf::patchTruss()}, {perfBank, Perf::bankTruss()}};
    for (int n = 0; n < instruments; ++n) trusses.push_back({{part, i(n)}, Voice::patchTruss()});
    for (int n = 0; n < userBanks; ++n) trusses.push_back({{bank, i(n)}, Voice::bankTruss()});
    auto t = std::make_shared<BasicEditorTruss>("FB01", std::move(trusses));

    t->fetchTransforms()[{perf}] = request({0x20, 0x01, 0x00});
    t->fetchTransforms()[perfBank] = request({0x20, 0x03, 0x00});
    for (int n = 0; n < instruments; ++n) {
      t->fetchTransforms()[{part, i(n)}] = request({static_cast<std::uint8_t>(0x28 + n), 0x00, 0x00});
    }
    for (int n = 0; n < userBanks; ++n) t->fetchTransforms()[{bank, i(n)}] = request({0x20, 0x00, static_cast<std::uint8_t>(n)});

    // The performance page offers the user banks' voices by their plain names.
    for (int n = 0; n < userBanks; ++n) {
      t->extraParamOuts().push_back({{perf}, ParamOutTransform::bankNames({bank, i(n)}, {patch, name, i(n)},
                                                                          [](int, const std::string& voiceName) { return voiceName; })});
    }

    for (int n = 0; n < instruments; ++n) t->midiOuts().push_back({{part, i(n)}, Voice::patchTransform(n)});
    for (int n = 0; n < userBanks; ++n) t->midiOuts().push_back({{bank, i(n)}, Voice::bankTransform(n)});
    t->midiOuts().push_back({{perf}, Perf::patchTransform()});
    t->midiOuts().push_back({perfBank, Perf::bankTransform()});

    t->midiChannels()[{global}] = MidiChannelTransform::patch({global}, {channel});
    t->midiChannels()[{perf}] = MidiChannelTransform::perf();
    // Each instrument listens on the channel the current performance gives it.
    for (int n = 0; n < instruments; ++n) t->midiChannels()[{part, i(n)}] = MidiChannelTransform::patch({perf}, {part, i(n), channel});
    return t;
  }();
  return truss;
}

}  // namespace Omberly::FB01
