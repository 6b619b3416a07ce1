#include "tree/JsonDocument.h"

// Both classes register by name from their headers' frame; this unit gives
// the folder's library its JSON object file so programs that link the tree
// box can recreate streamed documents by class name.
namespace rg_TavenorJSON_package {
[[maybe_unused]] static const bool kRegistered
    = (rg_TavenorJSONJieDian::ClassInfo(), rg_TavenorJSONLei::ClassInfo(), true);
}
