#include "terminal/posix_locale.h"

#include <langinfo.h>
#include <locale.h>

#include <climits>
#include <cstdlib>
#include <cwchar>
#include <string_view>

#include "files/text_conversion.h"
#include "terminal/locale_codeset.h"

namespace tirmo::terminal {
namespace {

// The conversions run under the locale for this thread alone (uselocale), so that nothing else
// in the program, none of its character classes nor its case rules, depends on the locale.
constexpr auto kNoCharacter = static_cast<std::size_t>(-1);
constexpr auto kCutShort = static_cast<std::size_t>(-2);
struct Decoded {
  std::size_t length;  // or kNoCharacter, or kCutShort where more bytes may complete it
  char32_t codePoint;
};

Decoded decodedIn(locale_t locale, std::string_view bytes) {
  const locale_t before = ::uselocale(locale);
  std::mbstate_t state{};
  wchar_t wide = 0;
  const std::size_t length = std::mbrtowc(&wide, bytes.data(), bytes.size(), &state);
  ::uselocale(before);
  // wchar_t holds ISO 10646 code points in the C libraries this is built with
  // (__STDC_ISO_10646__); a NUL is a byte of its own.
  return {length == 0 ? 1 : length, static_cast<char32_t>(wide)};
}

class LocaleEncoding final : public KeyboardEncoding {
 public:
  explicit LocaleEncoding(locale_t locale) : locale_(locale) {}
  ~LocaleEncoding() override { ::freelocale(locale_); }
  LocaleEncoding(const LocaleEncoding&) = delete;
  LocaleEncoding& operator=(const LocaleEncoding&) = delete;

  KeyboardCharacter read(std::string_view bytes) const override {
    const Decoded decoded = decodedIn(locale_, bytes);
    if (decoded.length == kCutShort) return {};
    if (decoded.length == kNoCharacter) return {1, false, 0};
    return {decoded.length, true, decoded.codePoint};
  }

 private:
  locale_t locale_;
};

// The same for the texts written out.
class LocaleCharset final : public common::TextCharset {
 public:
  explicit LocaleCharset(locale_t locale) : locale_(locale) {}
  ~LocaleCharset() override { ::freelocale(locale_); }
  LocaleCharset(const LocaleCharset&) = delete;
  LocaleCharset& operator=(const LocaleCharset&) = delete;

  Character read(std::string_view bytes) const override {
    const Decoded decoded = decodedIn(locale_, bytes);
    if (decoded.length == kCutShort || decoded.length == kNoCharacter) return {1, std::nullopt};
    return {decoded.length, decoded.codePoint};
  }

  std::optional<std::string> write(char32_t codePoint) const override {
    const locale_t before = ::uselocale(locale_);
    std::mbstate_t state{};
    std::string bytes(MB_LEN_MAX, '\0');
    const std::size_t length = std::wcrtomb(bytes.data(), static_cast<wchar_t>(codePoint), &state);
    ::uselocale(before);
    if (length == kNoCharacter) return std::nullopt;
    bytes.resize(length);
    return bytes;
  }

 private:
  locale_t locale_;
};

static_assert(__STDC_ISO_10646__ > 0, "wchar_t must hold ISO 10646 code points");

// The locale's character data, for this question or its conversion alone: nothing of it is the
// program's locale (setlocale), nor changes how anything else in the program reads characters.
locale_t characterData(const char* localeName) {
  return ::newlocale(LC_CTYPE_MASK, localeName != nullptr ? localeName : "",
                     static_cast<locale_t>(0));
}

bool readsItself(std::string_view codeset) {
  return isUtf8(codeset) || codeset == kAsciiCodeset || codeset == "ASCII" || codeset.empty();
}

}  // namespace

std::string localeCodeset(const char* localeName) {
  const std::string_view name =
      localeName != nullptr
          ? std::string_view(localeName)
          : localeNameFrom(std::getenv("LC_ALL"), std::getenv("LC_CTYPE"), std::getenv("LANG"));
  if (const auto stated = statedCodeset(name)) return std::string(*stated);
  const locale_t locale = characterData(localeName);
  if (locale == static_cast<locale_t>(0)) return std::string(kAsciiCodeset);
  std::string codeset = ::nl_langinfo_l(CODESET, locale);
  ::freelocale(locale);
  return codeset;
}

std::optional<std::string> convertedCharacterSet() {
  std::string codeset = localeCodeset();
  if (readsItself(codeset)) return std::nullopt;
  return codeset;
}

std::optional<std::string> inLocaleCharacters(std::string_view utf8) {
  const std::optional<std::string> codeset = convertedCharacterSet();
  if (!codeset) return std::nullopt;
  return files::convertedText(utf8, "UTF-8", *codeset + "//TRANSLIT");
}

std::unique_ptr<const KeyboardEncoding> keyboardEncoding(const char* localeName) {
  if (readsItself(localeCodeset(localeName))) return nullptr;
  const locale_t locale = characterData(localeName);
  if (locale == static_cast<locale_t>(0)) return nullptr;
  return std::make_unique<LocaleEncoding>(locale);
}

std::unique_ptr<const common::TextCharset> localeCharset(const char* localeName) {
  if (readsItself(localeCodeset(localeName))) return nullptr;
  const locale_t locale = characterData(localeName);
  if (locale == static_cast<locale_t>(0)) return nullptr;
  return std::make_unique<LocaleCharset>(locale);
}

}  // namespace tirmo::terminal
