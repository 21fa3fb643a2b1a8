// How long a shown bank grid takes to follow a whole new bank of 128 voices (a fetch or a file
// put into the bank window): the time of one `replace` element of the bank's stream, averaged.
//
//   bank-grid-benchmark [runs]

#include <QApplication>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

#include "ToolMain.h"
#include "ZVAPI/Trusses/PatchChange.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"
#include "ZVCore/Editor/TrussExtensions.h"
#include "ZVCore/Kernel/Subject.h"
#include "ZVCore/UI/Librarian/BankController.h"

// Names of this file stay its own where the tools are compiled together.
namespace BankGridBenchmark {
using Clock = std::chrono::steady_clock;
}  // namespace BankGridBenchmark

int ZV_TOOL_MAIN(int argc, char** argv) {
  using namespace BankGridBenchmark;
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;

  // A named voice of 20 bytes, one message per voice in the bank.
  using T = zv::ByteTransform;
  const auto voice = std::make_shared<const zv::SinglePatchTruss>(
      "benchmark-voice", zv::Parms{},
      zv::SinglePatchTrussOptions{.fromMidi = zv::FromMidiFn<zv::Bytes>::bt(T::bytes(2, 20)),
                                  .toMidi = zv::ToMidiFn<zv::Bytes>::bt(T::const_({0xF0, 0x7D}) + T::ident() + T::const_({0xF7})),
                                  .name = zv::NamePackIso::basic({0, 10})});
  auto fromMidi = zv::FromMidiFn<zv::BankBody>::fn([voice](const zv::MidiMessages& messages) {
    zv::BankBody bank;
    for (const auto& m : messages) bank.push_back(voice->fromMidiFn.call({m}));
    return bank;
  });
  auto toMidi = zv::ToMidiFn<zv::BankBody>::basic([voice](int) { return voice->toMidiFn; });
  const auto bankTruss = std::make_shared<const zv::SingleBankTruss>(
      voice, 128, zv::SomeBankTrussOptions<zv::SinglePatchTruss>{.toMidi = toMidi, .fromMidi = fromMidi});

  auto makeBank = [&](int generation) {
    auto bank = zv::createBank(bankTruss);
    for (int i = 0; i < 128; ++i) {
      auto patch = bank->patch(i);
      patch->setName("V" + std::to_string(generation % 10) + "-" + std::to_string(i));
      bank->setPatch(i, patch);
    }
    return bank;
  };
  const std::shared_ptr<zv::AnySysexPatchBank> banks[] = {makeBank(0), makeBank(1)};

  zv::BankEditorController grid;
  grid.view()->resize(900, 700);
  grid.view()->show();
  using Element = zv::BankEditorDelegate::Element;
  zv::BehaviorSubject<Element> stream{zv::BankChange::replacing(banks[0])};
  grid.subscribe(stream.asObservable());
  app.processEvents();

  const auto start = Clock::now();
  for (int k = 0; k < runs; ++k) stream.onNext(zv::BankChange::replacing(banks[(k + 1) % 2]));
  const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count() / runs;
  app.processEvents();
  std::printf("replace of a 128-slot bank on a shown grid: %.3f ms (mean of %d)\n", ms, runs);
  return 0;
}
