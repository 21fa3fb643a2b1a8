// One model's accessors, defined in the namespace that includes this file from the model's
// `modelSpec` there: Proteus1.cpp and Proteus2.cpp each include it once, after their tables.
// Every value is built once, on first use. No include guard, on purpose.

std::span<const std::string_view> presetNames() { return modelSpec.presetNames; }

Proteus::Voice::Instruments Voice::instruments() { return modelSpec.instruments; }

const zv::Parms& Voice::parms() {
  static const zv::Parms list = Proteus::Voice::parms(instruments(), modelSpec.chorusMax);
  return list;
}

const Proteus::Voice::TrussRef& Voice::patchTruss() {
  static const auto truss = Proteus::Voice::patchTruss(parms(), Rsrc::syx(std::string(modelSpec.stem) + "-voice"));
  return truss;
}

const Proteus::Voice::BankRef& Voice::bankTruss() {
  static const auto bank = Proteus::Voice::bankTruss(patchTruss(), Rsrc::syx(std::string(modelSpec.stem) + "-voice-bank"));
  return bank;
}

const std::shared_ptr<const zv::BasicEditorTruss>& editorTruss() {
  static const auto truss = Proteus::editorTruss(std::string(modelSpec.displayName), Voice::patchTruss(), Voice::bankTruss(),
                                                 presetNames());
  return truss;
}

const std::shared_ptr<const zv::BasicModuleTruss>& moduleTruss() {
  static const auto truss = Proteus::moduleTruss(editorTruss(), std::string(modelSpec.stem), modelSpec.chorusMax);
  return truss;
}
