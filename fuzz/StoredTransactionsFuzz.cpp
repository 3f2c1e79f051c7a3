// Bytes as the desktop store's kept lists: the pending transactions and the receipts. A read
// that fails says why and leaves what it was given alone; pending transactions that read are
// written as a text that reads back the same and writes the same again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "services/purchases/DesktopStore.hpp"

namespace {

void RequireStoredRule(bool rule) {
  if (!rule) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using services::DesktopStore;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::vector<DesktopStore::PendingTransaction> before{{"kept", "kept", "kept"}};

  std::vector<DesktopStore::PendingTransaction> pending = before;
  std::string problem;
  if (!DesktopStore::ReadPendingText(text, pending, problem)) {
    RequireStoredRule(!problem.empty() && pending == before);
  } else {
    const std::string written = DesktopStore::WritePendingText(pending);
    std::vector<DesktopStore::PendingTransaction> again;
    RequireStoredRule(DesktopStore::ReadPendingText(written, again, problem));
    RequireStoredRule(again == pending);
    RequireStoredRule(DesktopStore::WritePendingText(again) == written);
  }

  std::map<std::string, std::string> receipts{{"kept", "kept"}};
  problem.clear();
  if (!DesktopStore::ReadReceiptsText(text, receipts, problem))
    RequireStoredRule(!problem.empty() && receipts.size() == 1 && receipts.at("kept") == "kept");
  return 0;
}
