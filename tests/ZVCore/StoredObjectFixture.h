#pragma once

// Small trusses and a temporary folder for the tests of stored objects.

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "ZVAPI/Trusses/JSONPatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"

namespace zv::testing {

/// A folder of its own under the system's temporary folder, removed with everything in it.
class TempFolder {
 public:
  TempFolder() {
    static std::atomic<int> counter{0};
    path_ = std::filesystem::temp_directory_path() /
            ("zv-stored-" + std::to_string(::getpid()) + "-" + std::to_string(counter.fetch_add(1)));
    std::filesystem::create_directories(path_);
  }
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path write(const std::string& fileName, const Bytes& bytes) const {
    const auto file = path_ / fileName;
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return file;
  }

 private:
  std::filesystem::path path_;
};

/// Patches of five bytes carried as F0 7D <five bytes> F7: a level in byte 4, named in bytes
/// 0-3 when `named`.
inline std::shared_ptr<const SinglePatchTruss> smallTruss(std::string id, bool named, std::optional<std::string> defaultName = std::nullopt) {
  using T = ByteTransform;
  std::optional<NamePackIso> name;
  if (named) name = NamePackIso::basic({0, 4});
  return std::make_shared<const SinglePatchTruss>(
      std::move(id), Parms{Parm::make(std::nullopt, {sp::level}, 4, std::nullopt, std::nullopt, {}, std::nullopt, ParmSpan::max(127))},
      SinglePatchTrussOptions{.fromMidi = FromMidiFn<Bytes>::bt(T::bytes(2, 5)),
                              .toMidi = ToMidiFn<Bytes>::bt(T::const_({0xF0, 0x7D}) + T::ident() + T::const_({0xF7})),
                              .name = std::move(name),
                              .defaultName = std::move(defaultName)});
}

/// A message of the small truss.
inline MidiMessage smallMessage(const std::string& name, std::uint8_t level) {
  Bytes b{0xF0, 0x7D};
  std::string n = name;
  n.resize(4, ' ');
  b.insert(b.end(), n.begin(), n.end());
  b.push_back(level);
  b.push_back(0xF7);
  return MidiMessage::sysex(b);
}

/// A bank of `count` patches of `patch`, one message per patch, whose parser gives exactly one
/// body per message it gets (however few), so that filling up is left to the bank's creator.
inline std::shared_ptr<const SingleBankTruss> perMessageBank(std::shared_ptr<const SinglePatchTruss> patch, int count) {
  auto fromMidi = FromMidiFn<BankBody>::fn([patch](const MidiMessages& messages) {
    BankBody bank;
    for (const auto& m : messages) bank.push_back(patch->fromMidiFn.call({m}));
    return bank;
  });
  auto toMidi = ToMidiFn<BankBody>::basic([patch](int) { return patch->toMidiFn; });
  return std::make_shared<const SingleBankTruss>(patch, count, SomeBankTrussOptions<SinglePatchTruss>{.toMidi = toMidi, .fromMidi = fromMidi});
}

inline std::shared_ptr<const JSONPatchTruss> settingsTruss() {
  return std::make_shared<const JSONPatchTruss>(
      "settings", SynthPathMap<Parm>{{{sp::channel}, Parm{.path = {sp::channel}, .span = ParmSpan::max(15)}}});
}

}  // namespace zv::testing
