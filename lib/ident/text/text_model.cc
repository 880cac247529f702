// The model file, all numbers little-endian:
//   "TXTMODL1", then uint32 kinds K, features F, weights W, float32 scale;
//   K times: extension and description, each a length byte and its bytes;
//   K int16 biases; F uint32 feature hashes, ascending; F + 1 uint32 offsets
//   into the weights; W weights, each a kind byte and an int8 value.
// A weight or bias is its stored integer times the scale.
#include "text_model.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <limits>

namespace ident::text {

using namespace std::string_view_literals;
namespace {

// The eight bytes every model file must open with; parse checks them and hands only the bytes
// after them to Reader.
constexpr std::string_view kMagic = "TXTMODL1";
// Only the first 8192 bytes of the head are looked at, so later text never changes the features.
constexpr std::size_t kHeadBytes = 8 << 10;
// Every line counts toward this limit, blank ones included, so 300 empty lines end the scan.
constexpr std::size_t kMaxLines = 300;
// Longer plain words are cut, so a 30-letter identifier hashes as its first 24 letters.
constexpr std::size_t kMaxWord = 24;
// A run of punctuation keeps only its first three bytes: "====>" becomes "===".
constexpr std::size_t kMaxPunct = 3;
constexpr std::size_t kShapeTokens = 4;

// Reads the model's fields in order; any read past the end fails them all.
class Reader {
 public:
  // Holds a view only, so the bytes must outlive the Reader.
  explicit Reader(std::string_view bytes) : bytes_(bytes) {}
  bool ok() const { return ok_; }
  // True only when no read has failed and every byte was consumed; parse relies on this to reject
  // trailing bytes.
  bool atEnd() const { return ok_ && bytes_.empty(); }

  // On short input this returns zero, consumes nothing and sets ok_, which no later read clears,
  // so a caller may make many reads and check ok() once.
  template <typename T>
  T number() {
    T value{};
    if (bytes_.size() < sizeof value) {
      ok_ = false;
      return value;
    }
    std::memcpy(&value, bytes_.data(), sizeof value);  // the host is little-endian
    bytes_.remove_prefix(sizeof value);
    return value;
  }
  // A length byte, then that many bytes, so each text is at most 255 bytes long.
  std::string text() {
    const std::size_t size = number<std::uint8_t>();
    if (!ok_ || bytes_.size() < size) {
      ok_ = false;
      return {};
    }
    std::string out(bytes_.substr(0, size));
    bytes_.remove_prefix(size);
    return out;
  }
  std::size_t left() const { return bytes_.size(); }

 private:
  std::string_view bytes_;
  bool ok_ = true;
};

// Newline is not here because lines are split before they are tokenized.
bool isBlank(unsigned char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v'; }

// Every byte from 0x80 up counts, so a multi-byte UTF-8 character never splits a word.
bool isWordByte(unsigned char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' ||
         c >= 0x80;
}

// 32-bit FNV-1a of the parts, one after the other.
std::uint32_t fnv1a(std::initializer_list<std::string_view> parts) {
  std::uint32_t hash = 0x811C9DC5u;
  for (std::string_view part : parts) {
    for (char c : part) {
      hash = (hash ^ static_cast<unsigned char>(c)) * 0x01000193u;
    }
  }
  return hash;
}

struct Token {
  std::string_view text;
  bool word;
};

// The tokens of a line whose leading blanks are gone (bench/text_features.py
// says which).
void tokenize(std::string_view rest, std::vector<Token>* out) {
  // Cleared first so one vector can be reused for every line.
  out->clear();
  std::size_t i = 0;
  while (i < rest.size()) {
    const auto c = static_cast<unsigned char>(rest[i]);
    if (isBlank(c)) {
      ++i;
      continue;
    }
    std::size_t j = i;
    if (isWordByte(c)) {
      bool wide = false;
      bool digits = true;
      while (j < rest.size() && isWordByte(static_cast<unsigned char>(rest[j]))) {
        const auto b = static_cast<unsigned char>(rest[j]);
        wide |= b >= 0x80;
        digits &= b >= '0' && b <= '9';
        ++j;
      }
      std::string_view word = rest.substr(i, j - i);
      // All-digit words collapse to "0" and words with any byte from 0x80 up to "U": "2024" gives
      // "0", "héllo" gives "U", and "x1" stays "x1".
      out->push_back({wide ? "U" : digits ? "0" : word.substr(0, kMaxWord), true});
    } else {
      while (j < rest.size() && !isWordByte(static_cast<unsigned char>(rest[j])) &&
             !isBlank(static_cast<unsigned char>(rest[j]))) {
        ++j;
      }
      out->push_back({rest.substr(i, std::min(j - i, kMaxPunct)), false});
    }
    i = j;
  }
}

}  // namespace

// Returns sorted, distinct hashes, so a feature counts once in classify however often it occurs in
// the head.
std::vector<std::uint32_t> featureHashes(std::string_view head) {
  head = head.substr(0, kHeadBytes);
  if (head.starts_with("\xEF\xBB\xBF"sv)) {
    head.remove_prefix(3);
  }
  std::vector<std::uint32_t> hashes;
  std::vector<Token> tokens;
  std::string shape;
  std::size_t lines = 0;
  while (lines < kMaxLines) {
    // With no newline left, end is npos and the line is the whole remainder, so a last line
    // without '\n' is still used.
    const std::size_t end = head.find('\n');
    std::string_view line = head.substr(0, end);
    ++lines;
    if (line.ends_with('\r')) {
      line.remove_suffix(1);
    }
    // An all-blank line makes find_first_not_of return npos; min turns that into the line's size,
    // so the rest is empty and the line adds nothing.
    const std::size_t indent = std::min(line.find_first_not_of(" \t"), line.size());
    tokenize(line.substr(indent), &tokens);
    if (!tokens.empty()) {
      if (indent > 0) {
        // Only the first byte decides the marker: a tab followed by spaces gives "~t".
        hashes.push_back(fnv1a({line[0] == '\t' ? "~t" : "~s"}));
      }
      for (const Token& token : tokens) {
        hashes.push_back(fnv1a({token.text}));
      }
      // fnv1a hashes its parts as if joined, so this is the hash of "^" followed by the first
      // token, such as "^if".
      hashes.push_back(fnv1a({"^", tokens.front().text}));
      const Token& last = tokens.back();
      // Any final word gives the one hash "$w"; final punctuation keeps its text, so a line ending
      // in "{" gives "${".
      hashes.push_back(last.word ? fnv1a({"$w"}) : fnv1a({"$", last.text}));
      shape.clear();
      for (std::size_t t = 0; t < tokens.size() && t < kShapeTokens; ++t) {
        // "int x = 0;" has the tokens int, x, =, 0 and ; and its first four give the shape "ww=0".
        shape += tokens[t].word ? (tokens[t].text == "0" ? "0" : "w") : tokens[t].text;
      }
      hashes.push_back(fnv1a({"#", shape}));
    }
    if (end == std::string_view::npos) {
      break;
    }
    head.remove_prefix(end + 1);
  }
  std::sort(hashes.begin(), hashes.end());
  hashes.erase(std::unique(hashes.begin(), hashes.end()), hashes.end());
  return hashes;
}

// The object is reset first and replaced only on success, so every failed parse leaves it
// default-constructed.
bool TextModel::parse(std::string_view bytes, std::string* err) {
  *this = TextModel();
  if (!bytes.starts_with(kMagic)) {
    *err = "not a text model";
    return false;
  }
  Reader in(bytes.substr(kMagic.size()));
  const auto kinds = in.number<std::uint32_t>();
  const auto features = in.number<std::uint32_t>();
  const auto weights = in.number<std::uint32_t>();
  // A weight names its kind in one byte, hence at most 255 kinds; each feature needs 8 bytes (hash
  // and offset) and each weight 2, hence the divisors below; !(scale > 0) also rejects NaN.
  const auto scale = in.number<float>();
  // Each count is checked against the bytes left before anything of that
  // size is allocated, so a damaged count cannot ask for gigabytes.
  if (!in.ok() || kinds == 0 || kinds > 255 || !(scale > 0) || features > in.left() / 8 ||
      weights > in.left() / 2) {
    *err = "text model: bad header";
    return false;
  }
  // Built in a local so that *this changes only after every check has passed.
  TextModel model;
  model.scale_ = scale;
  for (std::uint32_t k = 0; k < kinds; ++k) {
    std::string extension = in.text();
    std::string description = in.text();
    model.classes_.push_back({std::move(extension), std::move(description)});
  }
  for (std::uint32_t k = 0; k < kinds; ++k) {
    model.biases_.push_back(in.number<std::int16_t>());
  }
  model.hashes_.resize(features);
  for (auto& hash : model.hashes_) {
    hash = in.number<std::uint32_t>();
  }
  // Widened to size_t before adding one, so the sum is not computed in 32 bits.
  model.offsets_.resize(std::size_t{features} + 1);
  for (auto& offset : model.offsets_) {
    offset = in.number<std::uint32_t>();
  }
  model.weights_.resize(weights);
  for (Weight& weight : model.weights_) {
    weight.kind = in.number<std::uint8_t>();
    weight.value = in.number<std::int8_t>();
  }
  // Looks for a pair that is not strictly ascending, so repeated hashes are rejected too;
  // classify's binary search needs strict order.
  const bool sorted = std::adjacent_find(model.hashes_.begin(), model.hashes_.end(),
                                         std::greater_equal<>()) == model.hashes_.end();
  // With the first offset 0, the last equal to the weight count and no step down, every range
  // offsets_[i]..offsets_[i+1] lies inside weights_.
  const bool bounded = model.offsets_.front() == 0 && model.offsets_.back() == weights &&
                       std::is_sorted(model.offsets_.begin(), model.offsets_.end());
  const bool kinds_known = std::all_of(model.weights_.begin(), model.weights_.end(),
                                       [&](const Weight& w) { return w.kind < kinds; });
  // atEnd fails both on any read that ran short and on bytes left over after the weights.
  if (!in.atEnd() || !sorted || !bounded || !kinds_known) {
    *err = "text model: damaged tables";
    return false;
  }
  // A later "txt" class overrides an earlier one; with none, text_kind_ stays empty.
  for (std::size_t k = 0; k < model.classes_.size(); ++k) {
    if (model.classes_[k].extension == "txt") {
      model.text_kind_ = k;
    }
  }
  *this = std::move(model);
  return true;
}

std::optional<ModelGuess> TextModel::classify(std::string_view head) const {
  if (!loaded()) {
    return std::nullopt;
  }
  // Each score starts at its kind's bias and gains the weights of every feature found in the head.
  std::vector<int> scores = biases_;
  for (std::uint32_t hash : featureHashes(head)) {
    const auto found = std::lower_bound(hashes_.begin(), hashes_.end(), hash);
    if (found == hashes_.end() || *found != hash) {
      continue;
    }
    const auto index = static_cast<std::size_t>(found - hashes_.begin());
    for (std::uint32_t w = offsets_[index]; w < offsets_[index + 1]; ++w) {
      scores[weights_[w].kind] += weights_[w].value;
    }
  }
  // Strict > keeps the lowest index on a tie.
  std::size_t best = 0;
  for (std::size_t k = 1; k < scores.size(); ++k) {
    if (scores[k] > scores[best]) {
      best = k;
    }
  }
  // Starts from a score other than the best one's, or the best one itself when there is a single
  // kind; with scores {5, 9, 9}, best is 1 and second ends at 9, a margin of 0.
  int second = scores.size() > 1 ? (best == 0 ? scores[1] : scores[0]) : scores[best];
  for (std::size_t k = 0; k < scores.size(); ++k) {
    if (k != best) {
      second = std::max(second, scores[k]);
    }
  }
  // Infinity when the model has no "txt" class, and 0 when the best kind is that class.
  const double lead_over_text = text_kind_
                                    ? (scores[best] - scores[*text_kind_]) * scale_
                                    : std::numeric_limits<double>::infinity();
  // Integer margins become real ones through the scale: a margin of 12 with scale 0.25 gives 3.0.
  return ModelGuess{classes_[best].extension, classes_[best].description,
                    (scores[best] - second) * scale_, lead_over_text};
}

}  // namespace ident::text
