// The ESQ-M: the ESQ-1's voices and banks, with fixed messages of its own around its dumps and
// parameter changes that go without a leading message.

#include <memory>
#include <string>

#include "ZVAPI/Editors/BasicEditorTruss.h"
#include "ZVAPI/Editors/BasicModuleTruss.h"
#include "ZVAPI/Editors/MidiTransform.h"
#include "Zephrin/ESQ1/ESQ1.h"

namespace Zephrin::ESQM {

using namespace zv;

// Like the other statics here, it is made on first use, so functions may call one another without
// depending on initialization order.
const ToMidiFn<Bytes>& sendEndMessage() {
  static const auto fn = ESQ1::fixedMessage({0x0F, 0x0D, 0x1D});
  return fn;
}

const ToMidiFn<Bytes>& bankBeginMessage() {
  static const auto fn = ESQ1::fixedMessage({0x0F, 0x26, 0x59, 0x22, 0x55});
  return fn;
}

const ToMidiFn<Bytes>& bankEndMessage() {
  static const auto fn = ESQ1::fixedMessage({0x0F, 0x2F, 0x62});
  return fn;
}

// The empty first argument means no message goes ahead of the voice; only the end message is
// added.
const ToMidiFn<Bytes>& voiceMessages() {
  static const auto fn = ESQ1::voiceMessages(std::nullopt, sendEndMessage());
  return fn;
}

// A bank, unlike a voice, is framed on both sides, by messages of this namespace.
const ToMidiFn<BankBody>& bankMessages() {
  static const auto fn = ESQ1::bankMessages(bankBeginMessage(), bankEndMessage());
  return fn;
}

// Parameter changes get no begin message, and the flag is false where the SQ-80 passes true.
const MidiTransform& voiceOut() {
  static const auto transform = ESQ1::voiceTransform(std::nullopt, false, voiceMessages());
  return transform;
}

const MidiTransform& bankOut() {
  static const auto transform = ESQ1::bankTransform(bankMessages());
  return transform;
}

// Voice and bank trusses are the ESQ-1's own, so only the two outgoing transforms differ here.
const std::shared_ptr<const BasicEditorTruss>& editorTruss() {
  static const auto truss = ESQ1::makeEditorTruss("ESQ-M", ESQ1::voiceTruss(), ESQ1::bankTruss(), voiceOut(), bankOut());
  return truss;
}

const std::shared_ptr<const BasicModuleTruss>& moduleTruss() {
  static const auto truss = ESQ1::makeModuleTruss(editorTruss(), "ESQ-M", "esqm");
  return truss;
}

}  // namespace Zephrin::ESQM
