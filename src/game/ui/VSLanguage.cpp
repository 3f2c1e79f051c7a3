#include "game/ui/VSLanguage.hpp"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <system_error>
#include <vector>

#include "engine/Engine.hpp"
#include "engine/JsonText.hpp"
#include "engine/KeyValueStore.hpp"
#include "engine/Log.hpp"
#include "engine/Resources.hpp"
#include "engine/RunState.hpp"

namespace vs {

namespace {

struct LanguageTables {
  std::filesystem::path root;  // the resources folder they were read from
  bool loaded = false;
  std::map<std::string, std::string, std::less<>> russian;
};

// The run's tables and choice (engine/RunState.hpp).
struct LanguageRun {
  LanguageTables tables;
  // The language of this run, once read from the store (or the locale).
  std::optional<Language> chosen;
};

LanguageTables& TheLanguageTables() { return engine::RunSlot<LanguageRun>().tables; }
std::optional<Language>& ChosenLanguage() { return engine::RunSlot<LanguageRun>().chosen; }

// Counts changes for the labels that follow the language: a counter, the program's by nature.
int sLanguageGeneration = 0;

// One table: a flat object of strings. A bad file is reported with its name and skipped whole;
// a bad entry is reported with its key and skipped.
void ReadLanguageTable(const std::filesystem::path& file, LanguageTables& into) {
  std::ifstream in(file, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string problem;
  const nlohmann::json j = engine::json::ParseText(text, problem).value_or(nlohmann::json());
  if (!j.is_object()) {
    engine::Log::Error("Texts " + file.string() +
                       ": not a JSON object of \"English\": \"translation\"; its texts stay "
                       "in English");
    return;
  }
  for (const auto& [english, translation] : j.items()) {
    if (!translation.is_string()) {
      engine::Log::Error("Texts " + file.string() + ": \"" + english +
                         "\" is not a string; that text stays in English");
      continue;
    }
    into.russian[english] = translation.get<std::string>();
  }
}

const LanguageTables& Tables() {
  LanguageTables& tables = TheLanguageTables();
  const std::filesystem::path root = engine::Resources::Root();
  if (tables.loaded && tables.root == root) return tables;
  tables = LanguageTables{};
  tables.root = root;
  // Set before the folder check, so a missing texts folder is remembered too and not looked for on
  // every call.
  tables.loaded = true;
  std::error_code ec;
  const std::filesystem::path dir = root / "texts";
  if (!std::filesystem::is_directory(dir, ec)) return tables;
  // In name order, so which table wins a text two of them translate does not depend on the disk.
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
    if (entry.path().extension() == ".json") files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  for (const auto& file : files) ReadLanguageTable(file, tables);
  return tables;
}

}  // namespace

std::string VSLanguage::Tr(std::string_view english) {
  if (Current() == Language::English) return std::string(english);
  const auto& table = Tables().russian;
  // std::less<> in the map's type lets find take the string_view without building a string.
  auto it = table.find(english);
  return it != table.end() ? it->second : std::string(english);
}

std::string VSLanguage::FromRussian(std::string_view russian) {
  if (Current() == Language::Russian) return std::string(russian);
  for (const auto& [english, translation] : Tables().russian)
    if (translation == russian) return english;
  return std::string(russian);
}

std::string VSLanguage::Format(std::string_view format, std::string_view arg0) {
  std::string out(format);
  // Only the first "{0}" is replaced: "Level {0}" with "7" gives "Level 7"; a text without it
  // comes back unchanged.
  const std::size_t at = out.find("{0}");
  if (at != std::string::npos) out.replace(at, 3, arg0);
  return out;
}

Language VSLanguage::Current() {
  if (ChosenLanguage()) return *ChosenLanguage();
  Language language = SystemLanguage();
  if (auto* store = engine::Engine::CurrentStore(); store && store->HasKey(StoreKey)) {
    const std::string code = store->LoadString(StoreKey, "");
    if (code == "ru")
      language = Language::Russian;
    else if (code == "en")
      language = Language::English;
    else
      engine::Log::Warning(std::string("Language: the stored \"") + StoreKey + "\" is \"" + code +
                           "\", neither \"en\" nor \"ru\"; the system's language is used");
  }
  // Without an engine nothing is remembered: the store may come with the next one.
  if (engine::Engine::Exists()) {
    ChosenLanguage() = language;
    engine::Log::Info(std::string("Language: ") + Code(language));
  }
  return language;
}

void VSLanguage::Set(Language language) {
  const bool changed = Current() != language;
  ChosenLanguage() = language;
  if (auto* store = engine::Engine::CurrentStore()) store->SaveString(StoreKey, Code(language));
  if (changed) ++sLanguageGeneration;
}

int VSLanguage::Generation() { return sLanguageGeneration; }

Language VSLanguage::FromLocale(std::string_view locale) {
  // substr accepts a shorter or empty value, which then gives English; the match is
  // case-sensitive, so "RU" is English too.
  return locale.substr(0, 2) == "ru" ? Language::Russian : Language::English;
}

Language VSLanguage::SystemLanguage() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    // An empty variable counts as unset, and the first one with a value decides: LC_ALL=C with
    // LANG=ru_RU.UTF-8 gives English.
    if (value && *value) return FromLocale(value);
  }
  return Language::English;
}

const char* VSLanguage::Code(Language language) {
  return language == Language::Russian ? "ru" : "en";
}

// Only empties the cache; the next Russian lookup reads the files.
void VSLanguage::ReloadTables() { TheLanguageTables() = LanguageTables{}; }

}  // namespace vs
