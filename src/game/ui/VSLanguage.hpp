#pragma once
// The language the player reads the game in: English or Russian. Every player-facing text is
// written in English in the code and looked up here; the translations are the JSON tables under
// the resources' texts/ folder, every file there merged, each a flat object {"English": "Русский"}.
//
// The choice is stored under "VS_Language" ("en" or "ru"); until the player picks one it follows
// the system's locale (LC_ALL, LC_MESSAGES, LANG: a value starting "ru" gives Russian).
// Log lines are never translated.
#include <string>
#include <string_view>

namespace vs {

enum class Language { English, Russian };

class VSLanguage {
 public:
  static constexpr const char* StoreKey = "VS_Language";

  // The text in the current language; the English text itself where no translation exists.
  static std::string Tr(std::string_view english);
  // A text the framework writes in Russian (the splash's progress lines) in the chosen
  // language: in Russian as it is; in English the text the tables translate into it, or the
  // text as it is where none does.
  static std::string FromRussian(std::string_view russian);
  // "{0}" in a looked-up format text replaced by the argument.
  static std::string Format(std::string_view format, std::string_view arg0);

  static Language Current();
  // Chooses the language, stores the choice and tells the texts on screen (Generation moves on).
  static void Set(Language language);
  // Moves on whenever the language changes, so a text can tell it is out of date cheaply.
  static int Generation();

  // The language a locale value names (LANG-style: "ru_RU.UTF-8"); English for anything else.
  static Language FromLocale(std::string_view locale);
  // The system's language: the first set of LC_ALL, LC_MESSAGES and LANG.
  static Language SystemLanguage();
  static const char* Code(Language language);  // "en", "ru"

  // Reads the tables again (tests that add a table, or a changed resources folder).
  static void ReloadTables();
};

}  // namespace vs
