#include "ZVAPI/Trusses/SinglePatchTruss.h"

#include <algorithm>

namespace zv {
namespace {

Bytes emptyBodyOrStop(const FromMidiFn<Bytes>& fromMidi, const std::string& displayId) {
  try {
    return fromMidi.call({});
  } catch (...) {
    fatal("Truss " + displayId + " cannot make an empty body: " + describeError(std::current_exception()));
  }
}

}  // namespace

SinglePatchTruss::SinglePatchTruss(std::string displayId, const Parms& parmList, SinglePatchTrussOptions o)
    : PatchTrussBase(std::move(o.toMidi), withChecksumCheck(std::move(o.fromMidi), o.checksum, displayId)) {
  parms = parmList.parms();

  if (o.name) {
    namePackIsos = SynthPathMap<NamePackIso>{{SynthPath(), *o.name}};
  } else if (o.names) {
    namePackIsos = std::move(o.names);
    namePath = std::move(o.namePath);
  }

  if (o.pack) {
    pack = [f = *o.pack](Bytes& body, const Parm& parm, int value) { f.call(body, parm, value); };
  } else {
    pack = defaultPack;
  }
  if (o.unpack) {
    unpack = [f = *o.unpack](const Bytes& body, const Parm& parm) { return f.call(body, parm); };
  } else {
    unpack = defaultUnpack;
  }

  core.displayId = displayId;
  const int fileSize = measuredFileDataCount(emptyBodyOrStop(fromMidiFn, displayId));
  const NamePackIso* mainName = namePackIso(SynthPath());
  const int maxName = mainName ? mainName->byteRange.count() : 32;
  Bytes initBody = createInitBodyData(o.initURL, fromMidiFn, displayId);

  randomizer = std::move(o.randomize);
  parmKeysFn = std::move(o.parmKeys);
  parmInUseFn = std::move(o.parmInUse);

  core = SysexTrussCore<Bytes>::make(std::move(displayId), std::move(initBody), maxName, fileSize, std::move(o.defaultName),
                                     std::move(o.valid));
}

SinglePatchTruss SinglePatchTruss::compact(std::string displayId, const Parms& parms, std::optional<NamePackIso> name,
                                           int bodyByteCount) {
  const int count = std::max(bodyByteCount, 0);
  SinglePatchTrussOptions o{
      .fromMidi = FromMidiFn<Bytes>::bt(ByteTransform::bytes(0, count)),
      .toMidi = ToMidiFn<Bytes>::bt(ByteTransform::bytes(0, count)),
      .name = std::move(name),
  };
  return SinglePatchTruss(std::move(displayId), parms, std::move(o));
}

const Parm* SinglePatchTruss::parm(const SynthPath& path) const {
  auto it = parms.find(path);
  return it == parms.end() ? nullptr : &it->second;
}

std::optional<int> SinglePatchTruss::getValue(const Bytes& body, const SynthPath& path) const {
  const Parm* p = parm(path);
  if (!p) return std::nullopt;
  return valueOf(body, *p);
}

void SinglePatchTruss::setValue(Bytes& body, const SynthPath& path, int value) const {
  if (const Parm* p = parm(path)) put(body, *p, value);
}

SynthPathInts SinglePatchTruss::allValues(const Bytes& body) const {
  SynthPathInts out;
  for (const auto& path : keysOf(&body)) {
    if (auto v = getValue(body, path)) out.set(path, *v);
  }
  return out;
}

const NamePackIso* SinglePatchTruss::namePackIso() const {
  if (!namePackIsos) return nullptr;
  auto it = namePackIsos->find(namePath);
  return it == namePackIsos->end() ? nullptr : &it->second;
}

const NamePackIso* SinglePatchTruss::namePackIso(const SynthPath& forPath) const {
  if (!namePackIsos || namePackIsos->empty()) return nullptr;
  if (auto it = namePackIsos->find(forPath); it != namePackIsos->end()) return &it->second;
  if (forPath.empty()) return namePackIso();
  return nullptr;
}

std::optional<std::string> SinglePatchTruss::getName(const Bytes& body, const SynthPath& forPath) const {
  const NamePackIso* n = namePackIso(forPath);
  if (!n) return std::nullopt;
  return n->unpack(body);
}

void SinglePatchTruss::setName(Bytes& body, const SynthPath& forPath, const std::string& name) const {
  if (const NamePackIso* n = namePackIso(forPath)) n->pack(body, name);
}

SynthPathMap<std::string> SinglePatchTruss::allNames(const Bytes& body) const {
  SynthPathMap<std::string> out;
  if (auto main = getName(body, namePath)) out.emplace(namePath, *main);
  if (namePackIsos) {
    for (const auto& [path, n] : *namePackIsos) out.emplace(path, n.unpack(body));
  }
  return out;
}

Bytes SinglePatchTruss::parse(const Bytes& otherData, const SinglePatchTruss& otherTruss) const {
  Bytes body = blankBody();
  otherTruss.transform(otherData, body, *this);
  return body;
}

Bytes SinglePatchTruss::blankBody() const { return emptyBodyOrStop(fromMidiFn, core.displayId); }

void SinglePatchTruss::transform(const Bytes& body, Bytes& into, const SinglePatchTruss& usingTruss) const {
  ParmConversion::between(*this, usingTruss).apply(body, into);
}

namespace {

using UnpackPtr = std::optional<int> (*)(const Bytes&, const Parm&);
using PackPtr = void (*)(Bytes&, const Parm&, int);

bool unpacksByDefault(const SinglePatchTruss& truss) {
  const auto* f = truss.unpack.target<UnpackPtr>();
  return f && (*f == &SinglePatchTruss::defaultUnpack || *f == &zv::defaultUnpack);
}

bool packsByDefault(const SinglePatchTruss& truss) {
  const auto* f = truss.pack.target<PackPtr>();
  return f && (*f == &SinglePatchTruss::defaultPack || *f == &zv::defaultPack);
}

// The bit range of a parameter within its byte, as the default packing clamps it; -1 for the
// whole byte.
std::pair<int, int> bitsOf(const Parm& p) {
  if (!p.bits) return {-1, -1};
  return {std::clamp(p.bits->lo, 0, 7), std::clamp(p.bits->hi, 0, 7)};
}

}  // namespace

ParmConversion ParmConversion::between(const SinglePatchTruss& from, const SinglePatchTruss& to) {
  ParmConversion c{&from, &to, from.namePackIso(from.namePath), to.namePackIso(to.namePath), {}, {}};
  if (!c.fromName || !c.toName) c.fromName = c.toName = nullptr;
  // Both parameter maps are sorted by path: one walk through both pairs them up.
  auto other = to.parms.begin();
  for (const auto& [path, p] : from.parms) {
    while (other != to.parms.end() && other->first < path) ++other;
    if (other == to.parms.end()) break;
    if (other->first == path) c.parms.emplace_back(&p, &other->second);
  }

  // The same moves as plain fields, when nothing but the default packing is involved.
  if (!unpacksByDefault(from) || !packsByDefault(to)) return c;
  std::vector<Field> fields;
  fields.reserve(c.parms.size());
  for (const auto& [source, target] : c.parms) {
    if (source->packIso || target->packIso || !source->b || !target->b) return c;
    const auto [fromLo, fromHi] = bitsOf(*source);
    const auto [toLo, toHi] = bitsOf(*target);
    fields.push_back({*source->b, fromLo, fromHi, source->span.range().lo < 0, *target->b, toLo, toHi});
  }
  c.fields = std::move(fields);
  return c;
}

void ParmConversion::apply(const Bytes& body, Bytes& into) const {
  if (fromName && toName) toName->pack(into, fromName->unpack(body));
  if (fields.empty()) {
    for (const auto& [source, target] : parms) {
      if (auto v = from->valueOf(body, *source)) to->put(into, *target, *v);
    }
    return;
  }
  // What defaultUnpack and defaultPack do, on the fields. The two buffers are taken once and
  // std::clamp is not used: in the sanitized build, reloading each vector's bounds and
  // clamp's reference arguments (three stack slots poisoned and unpoisoned) were checked again
  // for every field of every voice.
  const std::uint8_t* const src = body.data();
  const std::size_t srcSize = body.size();
  std::uint8_t* const dst = into.data();
  const std::size_t dstSize = into.size();
  for (const auto& f : fields) {
    if (f.fromByte < 0 || static_cast<std::size_t>(f.fromByte) >= srcSize) continue;
    if (f.toByte < 0 || static_cast<std::size_t>(f.toByte) >= dstSize) continue;
    const std::uint8_t byte = src[f.fromByte];
    int v = 0;
    if (f.fromLo < 0) {
      v = f.fromSigned ? static_cast<int>(static_cast<std::int8_t>(byte)) : int{byte};
    } else {
      const int width = f.fromHi - f.fromLo + 1;
      if (width > 0) {
        v = (byte >> f.fromLo) & ((1 << width) - 1);
        if (f.fromSigned && ((v >> (width - 1)) & 1)) v -= 1 << width;
      }
    }
    std::uint8_t& out = dst[f.toByte];
    if (f.toLo < 0) {
      out = static_cast<std::uint8_t>((v < -128 ? -128 : v > 255 ? 255 : v) & 0xFF);
    } else {
      const int width = f.toHi - f.toLo + 1;
      if (width <= 0) continue;
      const int mask = ((1 << width) - 1) << f.toLo;
      out = static_cast<std::uint8_t>(((out & ~mask) | ((v & ((1 << width) - 1)) << f.toLo)) & 0xFF);
    }
  }
}

std::optional<int> SinglePatchTruss::valueOf(const Bytes& body, const Parm& p) const {
  if (p.packIso) {
    // A packing of its own answers noValue for stored data that names no value (an instrument
    // number a model's ROMs do not hold).
    const int v = p.packIso->unpack.call(body, &p);
    if (v == noValue) return std::nullopt;
    return v;
  }
  return unpack(body, p);
}

void SinglePatchTruss::put(Bytes& body, const Parm& p, int value) const {
  if (p.packIso) {
    p.packIso->pack.call(body, value, &p);
  } else {
    pack(body, p, value);
  }
}

std::optional<int> SinglePatchTruss::defaultUnpackedByte(int byte, std::optional<IntRange> bits, const Bytes& body, bool isSigned) {
  Parm p{.b = byte, .bits = bits, .span = ParmSpan::rng(IntRange{isSigned ? -1 : 0, 1})};
  return zv::defaultUnpack(body, p);
}

std::uint8_t SinglePatchTruss::defaultPackedByte(int value, std::uint8_t byte, std::optional<IntRange> bits) {
  Bytes one{byte};
  zv::defaultPack(one, Parm{.b = 0, .bits = bits}, value);
  return one[0];
}

std::vector<SynthPath> SinglePatchTruss::keysOf(const Bytes* body) const {
  if (parmKeysFn) return parmKeysFn(body);
  std::vector<SynthPath> keys;
  keys.reserve(parms.size());
  for (const auto& [path, parm] : parms) keys.push_back(path);
  return keys;
}

SynthPathInts SinglePatchTruss::randomize() const {
  if (!randomizer) return randomValues();
  if (randomizer->kind == Randomizer::Kind::none) return {};
  if (randomizer->kind == Randomizer::Kind::all) return randomValues() << randomizer->fn();
  return randomizer->fn();
}

namespace {

/// Whether a path is the low end of a key or velocity range: [.., key, lo], [.., note, lo],
/// [.., velo, lo], or [.., key, range, lo] and [.., velo, range, lo].
bool isRangeLow(const SynthPath& path) {
  const auto n = path.size();
  if (n < 2 || path[n - 1] != SynthPathItem(sp::lo)) return false;
  const auto names = [](const SynthPathItem& item) {
    return item == SynthPathItem(sp::key) || item == SynthPathItem(sp::note) || item == SynthPathItem(sp::velo);
  };
  return names(path[n - 2]) || (n >= 3 && path[n - 2] == SynthPathItem(sp::range) && names(path[n - 3]));
}

}  // namespace

void SinglePatchTruss::orderRandomRanges(SynthPathInts& values) const {
  // Two ends drawn each on its own run backwards half the time, and a range whose low end lies
  // above its high end leaves the part nothing to play: the lower value becomes the low end.
  for (const auto& [path, p] : parms) {
    if (!isRangeLow(path)) continue;
    SynthPath hiPath = path.prefix(static_cast<std::ptrdiff_t>(path.size()) - 2);
    hiPath.push_back(SynthPathItem(sp::hi));
    const auto hiParm = parms.find(hiPath);
    if (hiParm == parms.end()) continue;
    const auto low = values[path];
    const auto high = values[hiPath];
    if (!low || !high || *low <= *high) continue;
    // Only where each value is one the other end takes.
    if (!p.span.range().contains(*high) || !hiParm->second.span.range().contains(*low)) continue;
    values.set(path, *high);
    values.set(hiPath, *low);
  }
}

SynthPathInts SinglePatchTruss::randomValues() const {
  // The device ID a system block holds is the one the instrument answers to, and every later
  // message is built with it: drawn at random, the instrument would stop hearing the program.
  static const SynthPath answeringId{sp::deviceId};
  SynthPathInts out;
  for (const auto& [path, p] : parms) {
    if (path != answeringId) out.set(path, p.span.randomize());
  }
  orderRandomRanges(out);
  if (!parmInUseFn) return out;
  // Where one block of bytes is read in several ways and the body picks one, the values of the
  // readings it leaves would land on the bytes of the one it picks: only the picked reading's
  // values are kept, so that what the instrument reads lies inside its spans.
  Bytes body = core.initBodyData;
  for (const auto& [path, v] : out) setValue(body, path, v);
  SynthPathInts read;
  for (const auto& [path, v] : out) {
    if (parmInUse(body, path)) read.set(path, v);
  }
  return read;
}

ValidBundle ValidBundle::fileDataCount(const std::vector<const SinglePatchTruss*>& trusses, const std::vector<int>& validSizes) {
  int total = 0;
  for (const auto* truss : trusses) total += truss ? truss->fileDataCount() : 0;
  std::vector<int> list{total};
  list.insert(list.end(), validSizes.begin(), validSizes.end());
  return sizes(list);
}

}  // namespace zv
