// One model's accessors, declared in the namespace that includes this file: Proteus1.h and
// Proteus2.h each include it once, inside their own namespace, so both models offer the same
// names. No include guard, on purpose.

/// The 192 factory presets by number; 64-127 are the user bank's.
std::span<const std::string_view> presetNames();
const std::shared_ptr<const zv::BasicEditorTruss>& editorTruss();
const std::shared_ptr<const zv::BasicModuleTruss>& moduleTruss();

namespace Voice {

/// The instrument menu the voice's wave selects offer.
Proteus::Voice::Instruments instruments();
const zv::Parms& parms();
const Proteus::Voice::TrussRef& patchTruss();
const Proteus::Voice::BankRef& bankTruss();

}  // namespace Voice
