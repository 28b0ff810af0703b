#include "terminal/posix_keyboard_encoding.h"

#include <langinfo.h>
#include <locale.h>

#include <cwchar>
#include <string_view>

namespace tirmo::terminal {
namespace {

// The conversion runs under the locale for this thread alone (uselocale), so that nothing else
// in the program, none of its character classes nor its case rules, depends on the locale.
class LocaleEncoding final : public KeyboardEncoding {
 public:
  explicit LocaleEncoding(locale_t locale) : locale_(locale) {}
  ~LocaleEncoding() override { ::freelocale(locale_); }
  LocaleEncoding(const LocaleEncoding&) = delete;
  LocaleEncoding& operator=(const LocaleEncoding&) = delete;

  KeyboardCharacter read(std::string_view bytes) const override {
    const locale_t before = ::uselocale(locale_);
    std::mbstate_t state{};
    wchar_t wide = 0;
    const std::size_t length = std::mbrtowc(&wide, bytes.data(), bytes.size(), &state);
    ::uselocale(before);
    if (length == static_cast<std::size_t>(-2)) return {};
    if (length == static_cast<std::size_t>(-1)) return {1, false, 0};
    // wchar_t holds ISO 10646 code points in the C libraries this is built with
    // (__STDC_ISO_10646__); a NUL is a byte of its own.
    return {length == 0 ? 1 : length, true, static_cast<char32_t>(wide)};
  }

 private:
  locale_t locale_;
};

static_assert(__STDC_ISO_10646__ > 0, "wchar_t must hold ISO 10646 code points");

bool readsItself(std::string_view codeset) {
  return codeset == "UTF-8" || codeset == "ANSI_X3.4-1968" || codeset == "ASCII" || codeset.empty();
}

}  // namespace

std::unique_ptr<const KeyboardEncoding> keyboardEncoding(const char* localeName) {
  const locale_t locale = ::newlocale(LC_CTYPE_MASK, localeName, static_cast<locale_t>(0));
  if (locale == static_cast<locale_t>(0)) return nullptr;
  if (readsItself(::nl_langinfo_l(CODESET, locale))) {
    ::freelocale(locale);
    return nullptr;
  }
  return std::make_unique<LocaleEncoding>(locale);
}

}  // namespace tirmo::terminal
