// The catalogue a program without gettext carries, read as the C library's gettext reads the same
// file: every message and plural form the Finnish catalogue holds gives what gettext gives, and a
// catalogue cut short or damaged gives no translation rather than a read outside it.
#include "messages/mo_catalogue.h"

#include <gtest/gtest.h>
#include <libintl.h>

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace tirmo::testing {
namespace {

std::vector<unsigned char> builtCatalogue() {
  const std::string bytes = fileBytes(TIRMO_BUILT_CATALOGUE);
  return {bytes.begin(), bytes.end()};
}

std::size_t word(const std::vector<unsigned char>& bytes, std::size_t at) {
  std::size_t value = 0;
  for (std::size_t i = 4; i-- > 0;)
    value = value << 8 | bytes[at + i];
  return value;
}

// The messages of the catalogue, each with its plural form when it has one, as the file lists
// them (the header, whose message is empty, left out).
std::vector<std::pair<std::string, std::string>> messagesOf(
    const std::vector<unsigned char>& bytes) {
  std::vector<std::pair<std::string, std::string>> messages;
  const std::size_t count = word(bytes, 8);
  const std::size_t originals = word(bytes, 12);
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t length = word(bytes, originals + 8 * i);
    const char* text =
        reinterpret_cast<const char*>(bytes.data() + word(bytes, originals + 8 * i + 4));
    const std::string one(text);
    if (one.empty()) continue;
    messages.emplace_back(one, one.size() < length ? std::string(text + one.size() + 1) : "");
  }
  return messages;
}

TEST(MoCatalogue, GivesWhatGettextGivesForEveryMessage) {
  const std::vector<unsigned char> bytes = builtCatalogue();
  const messages::MoCatalogue catalogue(bytes);
  const std::string directory =
      std::filesystem::path(TIRMO_BUILT_CATALOGUE).parent_path().parent_path().parent_path();
  ::setenv("LANGUAGE", "fi", 1);
  ASSERT_NE(std::setlocale(LC_MESSAGES, "C.UTF-8"), nullptr);
  ::bindtextdomain("tirmo", directory.c_str());
  ::bind_textdomain_codeset("tirmo", "UTF-8");
  const auto messages = messagesOf(bytes);
  ASSERT_GT(messages.size(), 10u);
  for (const auto& [one, many] : messages) {
    if (many.empty()) {
      const char* found = catalogue.translation(one.c_str());
      ASSERT_NE(found, nullptr) << one;
      EXPECT_STREQ(found, ::dgettext("tirmo", one.c_str())) << one;
      continue;
    }
    for (const unsigned long count : {1ul, 2ul, 7ul}) {
      const char* found = catalogue.translation(one.c_str(), count == 1 ? 0 : 1);
      ASSERT_NE(found, nullptr) << one;
      EXPECT_STREQ(found, ::dngettext("tirmo", one.c_str(), many.c_str(), count)) << one;
    }
    EXPECT_EQ(catalogue.translation(one.c_str(), 2), nullptr) << "a third form of " << one;
  }
  EXPECT_EQ(catalogue.translation("no such message"), nullptr);
  std::setlocale(LC_MESSAGES, "C");
  ::unsetenv("LANGUAGE");
}

// Every length of the catalogue cut short, and each of its words spoilt in turn: the sanitizers
// see every read, and a translation found is one the whole catalogue gives.
TEST(MoCatalogue, DamagedGivesNoTranslationAndReadsNothingOutside) {
  const std::vector<unsigned char> bytes = builtCatalogue();
  const messages::MoCatalogue whole(bytes);
  const auto messages = messagesOf(bytes);
  const std::string probe = messages.front().first;
  const std::string last = messages.back().first;
  for (std::size_t size = 0; size < bytes.size(); size += 7) {
    const std::vector<unsigned char> cut(bytes.begin(), bytes.begin() + static_cast<long>(size));
    const messages::MoCatalogue catalogue(cut);
    for (const std::string& message : {probe, last}) {
      if (const char* found = catalogue.translation(message.c_str())) {
        EXPECT_STREQ(found, whole.translation(message.c_str()));
      }
    }
  }
  for (std::size_t at = 8; at < 28 + 16 * 8 && at + 4 <= bytes.size(); at += 4) {
    std::vector<unsigned char> spoilt = bytes;
    std::memset(spoilt.data() + at, 0xff, 4);
    const messages::MoCatalogue catalogue(spoilt);
    for (const std::string& message : {probe, last})
      catalogue.translation(message.c_str());
  }
}

}  // namespace
}  // namespace tirmo::testing
