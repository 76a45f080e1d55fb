// SPDX-License-Identifier: MIT
#include "model/checkpoint_file.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <limits>
#include <map>
#include <stdexcept>
#include <type_traits>

#include "model/crc32.h"
#include "model/setting_axes.h"

namespace quillmere {
namespace {

// Turns a run checkpoint into bytes and back. Encoding writes a text header, the packed population
// and a checksum line. Decoding checks the first line, the format and the checksum in that order,
// and only then reads the header into a map from which each field is taken out once, so that
// whatever is left at the end is unknown. Settings are taken first because the limits of the
// round, the counts and the population size come from them. Helpers throw Refusal on bad input,
// and DecodeCheckpoint turns that into a returned reason.
constexpr std::string_view kMagic = "quillmere-checkpoint\n";
constexpr std::string_view kSumKey = "crc32=";
// Six characters of key, eight hex digits and a newline make 15 bytes. The length is fixed so that
// CheckSum can find the line by counting back from the end.
constexpr std::size_t kSumLine = kSumKey.size() + 8 + 1;

// Why the bytes are refused; caught at the one entry point.
struct Refusal : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Never returns, so callers go on as if their check held: Take uses its iterator straight after
// the call, with no else.
[[noreturn]] void Inconsistent(const std::string& what) { throw Refusal("inconsistent checkpoint: " + what); }

using Fields = std::map<std::string, std::string, std::less<>>;

// Single spaces between counts and none at either end, the one form TakeCounts accepts; {3, 0, 5}
// gives "3 0 5" and an empty vector an empty string.
std::string Joined(const std::vector<std::int32_t>& counts) {
  std::string text;
  for (const std::int32_t count : counts) text += (text.empty() ? "" : " ") + std::to_string(count);
  return text;
}

// Pads with zeros to `digits`, so Hex(0x1f, 8) is "0000001f". The buffer holds the 16 digits of a
// full 64-bit value and the terminating null.
std::string Hex(std::uint64_t value, int digits) {
  std::array<char, 17> text{};
  std::snprintf(text.data(), text.size(), "%0*llx", digits, static_cast<unsigned long long>(value));
  return text.data();
}

// Rounds up to whole bytes: 9 agents at 3 bits are 27 bits, and (27 + 7) / 8 gives 4.
std::size_t PackedBytes(std::size_t agents, int bits) { return (agents * static_cast<std::size_t>(bits) + 7) / 8; }

std::string Packed(const std::vector<std::uint16_t>& codes, int bits) {
  // Starting from zeros, only the one bits need setting, and the unused end of the last byte stays
  // zero as Unpacked demands. `bit` runs on from agent to agent, so a code may straddle two bytes:
  // codes 5 and 3 at 3 bits are 101 011, padded to 10101100, or 0xAC.
  std::string bytes(PackedBytes(codes.size(), bits), '\0');
  std::size_t bit = 0;
  for (const std::uint16_t code : codes) {
    for (int b = bits - 1; b >= 0; --b, ++bit) {
      if (((code >> b) & 1u) != 0) bytes[bit / 8] = static_cast<char>(bytes[bit / 8] | (0x80 >> (bit % 8)));
    }
  }
  return bytes;
}

std::string Header(const RunCheckpoint& c, std::string_view program) {
  std::string text(kMagic);
  std::string name(program);
  // A line break inside the name would split the header line in two, so it becomes a space. An '='
  // may stay, since ReadHeader splits at the first one only.
  for (char& ch : name) ch = ch == '\n' || ch == '\r' ? ' ' : ch;
  const int format = c.changes.empty() ? 1 : 2;
  text += "format=" + std::to_string(format) + "\nprogram=" + name + "\n";
  for (const auto& [key, value] : SettingSpellings(c.settings)) text += key + "=" + value + "\n";
  // Without a precision, to_chars writes the shortest text that from_chars reads back as the same
  // value, so nothing is lost to rounding; 32 characters are enough for any double.
  std::array<char, 32> entropy{};
  const auto end = std::to_chars(entropy.data(), entropy.data() + entropy.size(), c.entropy).ptr;
  text += "seed=" + std::to_string(c.seed) + "\nround=" + std::to_string(c.round) +
          "\nentropy=" + std::string(entropy.data(), end) + "\ngenerator=" + Hex(c.random.state, 16) + " " +
          Hex(c.random.inc, 16) + "\n";
  const std::vector<std::int32_t> history(c.improveHistory.items.begin(), c.improveHistory.items.end());
  text += "history=" + Joined(history) + "\nfreq=" + Joined(c.freq) + "\nprev-freq=" + Joined(c.prevFreq) + "\n";
  if (!c.changes.empty()) {
    std::string changes;
    for (const ScheduledChange& change : c.changes) {
      changes +=
          (changes.empty() ? "" : " ") + std::to_string(change.afterRound) + ":" + change.setting + "=" + change.value;
    }
    text += "changes=" + changes + "\n";
  }
  const int bits = DimSizeOf(c.settings);
  // population-bytes must stay the last header line: ReadHeader stops after it and takes the next
  // byte as the start of the packed population.
  return text + "population-bits=" + std::to_string(bits) +
         "\npopulation-bytes=" + std::to_string(PackedBytes(c.codes.size(), bits)) + "\n";
}

}  // namespace

std::string EncodeCheckpoint(const RunCheckpoint& checkpoint, std::string_view program) {
  // The newline after the population is part of the checksummed bytes, and TakePopulation looks
  // for it. The checksum is computed once everything else is joined, over the same range that
  // CheckSum reads.
  std::string bytes = Header(checkpoint, program) + Packed(checkpoint.codes, DimSizeOf(checkpoint.settings)) + "\n";
  return bytes + std::string(kSumKey) + Hex(Crc32(bytes), 8) + "\n";
}

namespace {

// Returns the line without its newline and moves `at` past it. The result is a view into `bytes`,
// so it lives only as long as they do.
std::string_view NextLine(std::string_view bytes, std::size_t& at) {
  const std::size_t end = bytes.find('\n', at);
  if (end == std::string_view::npos) throw Refusal("truncated checkpoint: it ends inside its header");
  const std::string_view line = bytes.substr(at, end - at);
  at = end + 1;
  return line;
}

void CheckFormat(std::string_view line) {
  int format = 0;
  // The cut after the seven characters of "format=" is held to the line's length, because substr
  // throws when it starts past the end. A shorter line leaves no digits, which from_chars reports
  // as an error.
  const std::string_view digits = line.substr(std::min(line.size(), std::size_t{7}));
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), format);
  if (!line.starts_with("format=") || error != std::errc() || end != digits.data() + digits.size() || format < 1) {
    Inconsistent("no format line after its first line");
  }
  // Decode calls this before CheckSum, so a newer file is named as newer even if its ending has
  // another form.
  if (format > kCheckpointFormat) {
    throw Refusal("checkpoint of format " + std::to_string(format) + ", newer than this program reads (" +
                  std::to_string(kCheckpointFormat) + ")");
  }
}

void CheckSum(std::string_view bytes) {
  // Needs at least kSumLine bytes, since the digits are read before the tail's size is tested.
  // Decode ensures this by matching the 21-byte first line beforehand.
  const std::string_view tail = bytes.substr(bytes.size() - std::min(bytes.size(), kSumLine));
  std::uint32_t sum = 0;
  const char* digits = tail.data() + kSumKey.size();
  const auto [end, error] = std::from_chars(digits, digits + 8, sum, 16);
  if (tail.size() != kSumLine || !tail.starts_with(kSumKey) || error != std::errc() || end != digits + 8 ||
      tail.back() != '\n') {
    throw Refusal("truncated checkpoint: it does not end with its checksum line");
  }
  // Reached only when the ending has its proper form, so a mismatch here is called damage, while a
  // missing checksum line is called truncation.
  if (Crc32(bytes.substr(0, bytes.size() - kSumLine)) != sum) {
    throw Refusal("damaged checkpoint: its checksum does not match its contents");
  }
}

// Stops right after population-bytes, because the packed bytes that follow may hold newlines of
// their own; `at` is then the first of them. Splitting at the first '=' lets a value contain more,
// as those of 'changes' do.
Fields ReadHeader(std::string_view bytes, std::size_t& at) {
  Fields fields;
  for (;;) {
    const std::string_view line = NextLine(bytes, at);
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) Inconsistent("header line without '='");
    const std::string key(line.substr(0, equals));
    if (!fields.emplace(key, line.substr(equals + 1)).second) Inconsistent("field '" + key + "' given twice");
    if (key == "population-bytes") return fields;
  }
}

// Removes the field as it returns it. Decode relies on this to find unknown fields, so every known
// field has to be read through here.
std::string Take(Fields& fields, std::string_view key) {
  const auto found = fields.find(key);
  if (found == fields.end()) Inconsistent("no field '" + std::string(key) + "'");
  std::string value = std::move(found->second);
  fields.erase(found);
  return value;
}

// The number must take up the whole text: "12x" or a leading space is refused, as is a value too
// large for T. Both `low` and `high` are themselves accepted.
template <class T>
T Number(std::string_view text, std::string_view key, T low, T high, int base = 10) {
  T value{};
  const char* last = text.data() + text.size();
  const auto [end, error] = [&] {
    // The floating-point from_chars has no base parameter, so the two calls cannot share one form;
    // `base` matters for integers only.
    if constexpr (std::is_floating_point_v<T>) {
      return std::from_chars(text.data(), last, value);
    } else {
      return std::from_chars(text.data(), last, value, base);
    }
  }();
  if (text.empty() || error != std::errc() || end != last || value < low || value > high) {
    Inconsistent("'" + std::string(key) + "' is '" + std::string(text) + "'");
  }
  return value;
}

// T is deduced from both bounds, which must therefore have the same type; that is why the seed's
// lower bound is spelled std::uint64_t{0}.
template <class T>
T TakeNumber(Fields& fields, std::string_view key, T low, T high) {
  return Number<T>(Take(fields, key), key, low, high);
}

// A setting's value through its parser, which gives the same values as the runner accepts.
template <class Value>
Value TakeValue(Fields& fields, std::string_view key, std::optional<SettingError> (*parse)(std::string_view, Value&)) {
  const std::string text = Take(fields, key);
  Value value{};
  // The parsers return an error object when they refuse, so a filled optional means a bad value.
  if (parse(text, value)) Inconsistent("'" + std::string(key) + "' is '" + text + "'");
  return value;
}

Settings TakeSettings(Fields& fields) {
  Settings s;
  // The side has to be known before the radius, whose upper bound depends on it.
  s.side = TakeNumber(fields, "side", kMinSide, kMaxSide);
  s.radius = TakeNumber(fields, "radius", 1, LargestRadius(s.side));
  SetDimSize(s, TakeValue<int>(fields, "dimsize", ParseDimSize));
  SetInitialDist(s, TakeValue<InitialDist>(fields, "initial-dist", ParseInitialDist));
  SetDistance(s, TakeValue<DistancePar>(fields, "distance", ParseDistancePar));
  s.pMutation = TakeNumber(fields, "pmutation", 0.0, 1.0);
  s.maxRounds = TakeNumber(fields, "max-rounds", 1, std::numeric_limits<std::int32_t>::max());
  return s;
}

std::vector<std::int32_t> TakeCounts(Fields& fields, std::string_view key, std::size_t count, std::int32_t most) {
  const std::string text = Take(fields, key);
  std::vector<std::int32_t> counts;
  std::size_t at = 0;
  // `at` may equal the size so that an empty text or a trailing space yields an empty word, which
  // Number refuses. With "4 5", `at` goes 0, 2, 4 and the loop ends. It also ends at one count too
  // many, so an overlong list is not read through before being refused.
  while (at <= text.size() && counts.size() <= count) {
    const std::size_t end = std::min(text.find(' ', at), text.size());
    counts.push_back(Number<std::int32_t>(std::string_view(text).substr(at, end - at), key, 0, most));
    at = end + 1;
  }
  if (counts.size() != count) Inconsistent("'" + std::string(key) + "' holds other than " + std::to_string(count));
  return counts;
}

// A run's changes between rounds: settings that may change, values they take,
// in the order of their rounds.
std::vector<ScheduledChange> TakeChanges(Fields& fields) {
  std::vector<ScheduledChange> changes;
  // The field is optional, as a run without changes is written without it.
  if (!fields.contains(std::string_view("changes"))) return changes;
  const std::string text = Take(fields, "changes");
  for (std::size_t at = 0; at <= text.size();) {
    const std::size_t end = std::min(text.find(' ', at), text.size());
    const std::string_view change = std::string_view(text).substr(at, end - at);
    const std::size_t colon = change.find(':');
    const std::size_t equals = change.find('=');
    // A missing colon is npos, the largest value, so the first comparison fails for it too. In
    // "100:radius=3" the colon is at 3 and the equals sign at 10, which cuts out the six
    // characters of the name.
    const SettingAxis* axis = colon < equals && equals != std::string_view::npos
                                  ? FindSettingAxis(change.substr(colon + 1, equals - colon - 1))
                                  : nullptr;
    Settings read;
    if (axis == nullptr || !axis->changesBetweenRounds || !axis->read(change.substr(equals + 1), read).empty()) {
      Inconsistent("'changes' holds '" + std::string(change) + "'");
    }
    const auto round =
        Number<std::int32_t>(change.substr(0, colon), "changes", 0, std::numeric_limits<std::int32_t>::max());
    // Several changes after the same round are allowed; only a step back is refused.
    if (!changes.empty() && round < changes.back().afterRound) Inconsistent("'changes' out of the rounds' order");
    // Stores the name and value as the axis spells them, not as the file did.
    changes.push_back({round, std::string(axis->name), axis->write(read)});
    at = end + 1;
  }
  return changes;
}

Pcg32::State TakeGenerator(Fields& fields) {
  const std::string text = Take(fields, "generator");
  const std::size_t space = text.find(' ');
  if (space == std::string::npos) Inconsistent("'generator' is '" + text + "'");
  const auto most = std::numeric_limits<std::uint64_t>::max();
  // Both halves are hex digits without a "0x" prefix. A second space would fall into the
  // increment, where Number refuses it.
  return {Number<std::uint64_t>(std::string_view(text).substr(0, space), "generator", 0, most, 16),
          Number<std::uint64_t>(std::string_view(text).substr(space + 1), "generator", 0, most, 16)};
}

std::vector<std::uint16_t> Unpacked(std::string_view bytes, std::size_t agents, int bits) {
  // Reverses Packed by shifting each code left as its bits arrive, highest first: 0xAC for two
  // agents at 3 bits gives 5 and 3. `bytes` must hold PackedBytes(agents, bits), which
  // TakePopulation has checked.
  std::vector<std::uint16_t> codes(agents);
  std::size_t bit = 0;
  for (std::uint16_t& code : codes) {
    for (int b = 0; b < bits; ++b, ++bit) {
      const auto byte = static_cast<unsigned char>(bytes[bit / 8]);
      code = static_cast<std::uint16_t>((code << 1) | ((byte >> (7 - bit % 8)) & 1u));
    }
  }
  // The bits left over in the last byte must be zero, so a population has just one packed form.
  // The loop stops at the byte's end and reads nothing beyond it.
  for (; bit % 8 != 0; ++bit) {
    if (((static_cast<unsigned char>(bytes[bit / 8]) >> (7 - bit % 8)) & 1u) != 0) Inconsistent("population padding");
  }
  return codes;
}

void TakePopulation(Fields& fields, std::string_view bytes, std::size_t at, RunCheckpoint& c) {
  const int bits = DimSizeOf(c.settings);
  const auto agents = static_cast<std::size_t>(c.settings.side) * static_cast<std::size_t>(c.settings.side);
  // Equal bounds make this a test that the field agrees with the dimsize setting.
  TakeNumber(fields, "population-bits", bits, bits);
  const auto size = PackedBytes(agents, bits);
  const std::string given = Take(fields, "population-bytes");
  // Compared as text, so leading zeros are refused as well.
  if (given != std::to_string(size)) {
    Inconsistent("population-bytes=" + given + " is not the " + std::to_string(size) +
                 " of side=" + std::to_string(c.settings.side) + " at " + std::to_string(bits) + " bits per agent");
  }
  // The length must match exactly, leaving no room for extra bytes before the checksum line. It is
  // tested first, which keeps the index at + size within the bytes.
  if (bytes.size() != at + size + 1 + kSumLine || bytes[at + size] != '\n') {
    Inconsistent("the population is not " + std::to_string(size) + " bytes");
  }
  c.codes = Unpacked(bytes.substr(at, size), agents, bits);
  std::vector<std::int32_t> counts(c.freq.size());
  // A code of `bits` bits is below 2^bits, the number of entries in freq, so the index stays in
  // range: 3 bits give codes 0 to 7 and 8 counts. freq must therefore be taken before the
  // population.
  for (const std::uint16_t code : c.codes) ++counts[code];
  if (counts != c.freq) Inconsistent("'freq' is not the census of the population");
}

CheckpointContents Decode(std::string_view bytes) {
  if (!bytes.starts_with(kMagic)) {
    // Input that is a beginning of the first line, empty input included, counts as cut short
    // rather than as some other kind of file.
    if (kMagic.starts_with(bytes)) throw Refusal("truncated checkpoint: it ends inside its first line");
    throw Refusal("not a checkpoint file (it does not begin with \"quillmere-checkpoint\")");
  }
  std::size_t at = kMagic.size();
  CheckFormat(NextLine(bytes, at));
  CheckSum(bytes);
  Fields fields = ReadHeader(bytes, at);
  CheckpointContents out;
  RunCheckpoint& c = out.checkpoint;
  out.program = Take(fields, "program");
  c.settings = TakeSettings(fields);
  const std::int32_t agents = c.settings.side * c.settings.side;
  c.seed = TakeNumber(fields, "seed", std::uint64_t{0}, std::numeric_limits<std::uint64_t>::max());
  c.round = TakeNumber(fields, "round", 1, c.settings.maxRounds);
  c.entropy = TakeNumber(fields, "entropy", 0.0, 64.0);
  c.random = TakeGenerator(fields);
  // TakeCounts returns exactly kSize counts or refuses, so the copy fills the whole history.
  const auto history = TakeCounts(fields, "history", c.improveHistory.kSize, agents);
  std::copy(history.begin(), history.end(), c.improveHistory.items.begin());
  const auto strategies = std::size_t{1} << DimSizeOf(c.settings);
  c.freq = TakeCounts(fields, "freq", strategies, agents);
  c.prevFreq = TakeCounts(fields, "prev-freq", strategies, agents);
  c.changes = TakeChanges(fields);
  TakePopulation(fields, bytes, at, c);
  // Must follow every Take, or a known field not yet taken would be reported as unknown.
  if (!fields.empty()) Inconsistent("unknown field '" + fields.begin()->first + "'");
  return out;
}

}  // namespace

std::optional<std::string> DecodeCheckpoint(std::string_view bytes, CheckpointContents& out) {
  try {
    // `out` is assigned only once Decode has returned. Other exceptions, such as std::bad_alloc,
    // are not caught and reach the caller.
    out = Decode(bytes);
    return std::nullopt;
  } catch (const Refusal& refusal) {
    return refusal.what();
  }
}

}  // namespace quillmere
